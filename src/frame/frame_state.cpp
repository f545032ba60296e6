#include "frame/frame_state.h"

namespace kinrx {

FrameState FRAME;

}  // namespace kinrx

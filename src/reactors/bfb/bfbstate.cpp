#include "reactors/bfb/bfbstate.h"

namespace kinrx::bfb {

BfbState BFB;

}  // namespace kinrx::bfb

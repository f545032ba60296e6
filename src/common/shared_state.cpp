/*
 * Defines the values shared across the library, with their start values.
 */
#include "common/shared_state.h"

namespace kinrx {

freal EPSPOW = 1.0e-4;
fint KINSTAMP[2] = {0, 0};
fint WRITE_FAILURES = 0;

}  // namespace kinrx

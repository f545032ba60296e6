// Values shared between the library's routines: the smoothing threshold
// of the smoothed power functions and the two configuration stamp words.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// Smoothing threshold of the smoothed power functions (default 1e-4).
extern freal EPSPOW;

// Two words the configuration reader sets to fixed values on entry; the
// free-water routine of the trickle-bed flash works only when both hold
// them.
extern fint KINSTAMP[2];
constexpr fint KINSTAMP_1 = 19630817;
constexpr fint KINSTAMP_2 = 7321;

}  // namespace kinrx

// Values shared between the library's routines: the smoothing threshold
// of the smoothed power functions, the two configuration stamp words and
// the count of lines the host could not write.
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

// Lines the host's output routine refused (put_line, msgbox.h) since the
// library was loaded: a writer compares it before and after its output to
// learn whether all of it was written.
extern fint WRITE_FAILURES;

}  // namespace kinrx

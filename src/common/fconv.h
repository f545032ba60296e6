// Real to integer word, as the integer conversion of the Fortran programs
// the data come from: truncated toward zero.  A value beyond the range of
// the word gives the nearest end of the range and NaN gives 0, where a
// plain conversion would be undefined (coefficients and parameters read
// from files can be anything).
#pragma once

#include <cstdint>
#include <limits>

#include "common/ftypes.h"

namespace kinrx {

inline fint fint_trunc(freal v) {
  constexpr freal two63 = 9223372036854775808.0;
  if (v != v) return 0;
  if (v >= two63) return std::numeric_limits<fint>::max();
  if (v <= -two63) return std::numeric_limits<fint>::min();
  return static_cast<fint>(v);
}

}  // namespace kinrx

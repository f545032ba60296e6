// Overflow-safe arithmetic on words read from files.
//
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

// Sums and products of counts read from files: on overflow the nearest end
// of the range, and `over` set (it is never cleared here).
inline fint sat_add(fint a, fint b, bool& over) {
  fint r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  over = true;
  return b > 0 ? std::numeric_limits<fint>::max() : std::numeric_limits<fint>::min();
}
inline fint sat_mul(fint a, fint b, bool& over) {
  fint r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  over = true;
  return (a < 0) != (b < 0) ? std::numeric_limits<fint>::min() : std::numeric_limits<fint>::max();
}

}  // namespace kinrx

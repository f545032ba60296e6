// User kinetics of the evaluation targets' seed sets, as a host's user
// library would supply them (registered with the reference host's
// dispatcher before every run).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kinrx_fuzz::eval {

// A rate r = k D: k the reaction's rate constant, D the first discretized
// variable of its user class (argument sections 5 and 9).
inline void first_order_rate(const char* mode, const char*, const std::int64_t*, const std::int64_t*,
                             const std::int64_t*, const std::int64_t*, const std::int64_t*, const std::int64_t*,
                             const std::int64_t*, const double*, const std::int64_t*, const std::int64_t*,
                             const double*, const std::int64_t* uksect, const double* v, double* rate, double* drate,
                             std::int64_t* npos, std::int64_t* ipos, const std::int64_t*, const std::int64_t*,
                             std::int64_t*, std::size_t, std::size_t) {
  const std::int64_t pk = uksect[4], pd = uksect[8];
  if (*mode == 'S') {
    *npos = 2;
    ipos[0] = pk;
    ipos[1] = pd;
  } else if (*mode == 'J') {
    *npos = 2;
    drate[0] = v[pd - 1];
    drate[1] = v[pk - 1];
  } else if (*mode == 'R') {
    *rate = v[pk - 1] * v[pd - 1];
  }
}

// The class equation D - KA c1 = 0: D the class's first discretized
// variable, KA its first nondiscretized variable, c1 the first
// concentration (sections 9, 10 and 3).
inline void class_equation(const char* mode, const char*, const std::int64_t*, const std::int64_t*,
                           const std::int64_t* uksect, double* v, const std::int64_t*, double* res, double* jac,
                           std::int64_t* nout, std::int64_t* irow, std::int64_t* icol, const std::int64_t*,
                           const std::int64_t*, std::int64_t*, std::size_t, std::size_t) {
  const std::int64_t pd = uksect[8], pn = uksect[9], pc = uksect[2];
  switch (*mode) {
    case 'S':
      *nout = 3;
      for (int i = 0; i < 3; ++i) irow[i] = 1;
      icol[0] = pd, icol[1] = pn, icol[2] = pc;
      break;
    case 'I': v[pd - 1] = v[pn - 1] * v[pc - 1]; break;
    case 'J':
      *nout = 3;
      jac[0] = 1.0, jac[1] = -v[pc - 1], jac[2] = -v[pn - 1];
      break;
    case 'R': res[0] = v[pd - 1] - v[pn - 1] * v[pc - 1]; break;
    default: break;
  }
}

}  // namespace kinrx_fuzz::eval

// User kinetics of the tank tests and the evaluation fuzzing: a rate
// r = k D, D the first discretized variable of the reaction's user class,
// pinned by the class equation D - KA c1 = 0 (KA the class's first
// nondiscretized variable, c1 the first concentration), so a first-order
// rate k KA c1.  Argument sections: 3 concentrations, 5 rate constants,
// 9 discretized, 10 nondiscretized variables.
#pragma once

#include "common/ftypes.h"

namespace kinrx_test {

using kinrx::fint;
using kinrx::flen;

inline void first_order_rate(const char* mode, const char*, const fint*, const fint*, const fint*, const fint*,
                             const fint*, const fint*, const fint*, const double*, const fint*, const fint*,
                             const double*, const fint* uksect, const double* v, double* rate, double* drate,
                             fint* npos, fint* ipos, const fint*, const fint*, fint*, flen, flen) {
  const fint pk = uksect[4], pd = uksect[8];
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

inline void class_equation(const char* mode, const char*, const fint*, const fint*, const fint* uksect, double* v,
                           const fint*, double* res, double* jac, fint* nout, fint* irow, fint* icol, const fint*,
                           const fint*, fint*, flen, flen) {
  const fint pd = uksect[8], pn = uksect[9], pc = uksect[2];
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

}  // namespace kinrx_test

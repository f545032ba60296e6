// Smoothed power and logarithm exports (see extpow.h).
#include "kinetics/extpow.h"

namespace kinrx {

void extlog(char mode, freal a, freal& y, freal& dyda, freal& xmin) {
  // Runs before the mode test and writes through the reference, so a caller that reuses one
  // variable raises its threshold on each call: 0 becomes 1e-5, then 2e-5.
  xmin += 1.0e-5;
  const bool jac = mode == 'J';
  if (mode != 'R' && !jac) return;
  const freal m = xmin;
  if (m > a) {
    // Reflecting a about m gives d > m, so for positive m both logarithms exist even when a is
    // negative. At a = m value and slope meet the other branch, ln m and 1/m. With m = 1, a = -1:
    // d = 3, y = -ln 3, dyda = 1/3.
    const freal d = 2.0 * m - a;
    y = 2.0 * std::log(m) - std::log(d);
    if (jac) dyda = 1.0 / d;
  } else {
    y = std::log(a);
    if (jac) dyda = 1.0 / a;
  }
}

}  // namespace kinrx

namespace {

using kinrx::fint;
using kinrx::freal;

template <bool DExp>
void pow_export(bool advanced, const freal* x, const freal* a, freal* y, freal* dydx, freal* dyda, const freal* eps,
                const fint* ldrv) {
  if (kinrx::ftest(*ldrv)) {
    const kinrx::PowResult r = kinrx::smooth_pow<true, DExp>(advanced, *x, *a, *eps);
    *y = r.y;
    *dydx = r.dydx;
    // Compiled only for DExp, so the exports without an exponent derivative can pass a null dyda.
    if constexpr (DExp) *dyda = r.dyda;
  } else {
    *y = kinrx::smooth_pow<false, false>(advanced, *x, *a, *eps).y;
  }
}

}  // namespace

KINRX_EXPORT void QVX_EXTPOW(const freal* x, const freal* a, freal* y, freal* dydx, freal* dyda, const freal* eps,
                             const fint* ldrv) {
  pow_export<true>(false, x, a, y, dydx, dyda, eps, ldrv);
}

KINRX_EXPORT void QVX_EXTPOWA(const freal* x, const freal* a, freal* y, freal* dydx, freal* dyda, const freal* eps,
                              const fint* ldrv) {
  pow_export<true>(true, x, a, y, dydx, dyda, eps, ldrv);
}

KINRX_EXPORT void QVX_EXTPOW1(const freal* x, const freal* a, freal* y, freal* dydx, const freal* eps,
                              const fint* ldrv) {
  pow_export<false>(false, x, a, y, dydx, nullptr, eps, ldrv);
}

KINRX_EXPORT void QVX_EXTPOW1A(const freal* x, const freal* a, freal* y, freal* dydx, const freal* eps,
                               const fint* ldrv) {
  pow_export<false>(true, x, a, y, dydx, nullptr, eps, ldrv);
}

KINRX_EXPORT void EXTLOG(const char* mode, const freal* a, freal* y, freal* dyda, freal* xmin, kinrx::flen lmode) {
  // A zero length becomes a blank, which matches neither mode: xmin still rises, y and dyda keep
  // their values.
  kinrx::extlog(lmode > 0 ? mode[0] : ' ', *a, *y, *dyda, *xmin);
}

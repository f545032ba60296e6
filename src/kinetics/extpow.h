// Smoothed power and logarithm.
//
// Rate laws raise concentrations, partial pressures and temperature ratios
// to real exponents, and some correlations take logarithms of quantities
// the solver may drive to zero or below.  These functions keep value and
// slope finite and continuous there.  The threshold is always an argument;
// the shared threshold of the library is EPSPOW (common/shared_state.h),
// which callers pass.
//
// Standard power (x, exponent a, threshold e):
//   a >= 1     y = sign(x) |x|^a; dy/dx = a y / x, dy/da = y ln|x|;
//              at x = 0: dy/dx = 1 when a = 1 else 0, dy/da = 0.
//   a < 1      |x| > e: as above; |x| <= e: the odd quadratic patch
//              y = x (c2 |x| + c1), c2 = (a-1) e^(a-2), c1 = (2-a) e^(a-1),
//              dy/dx = 2 c2 |x| + c1, dy/da = y ln e.
// Advanced power: as the standard one for a > 0; for a <= 0 not odd but
// extended linearly below the threshold:
//   x >= e     y = x^a, dy/dx = a y / x, dy/da = y ln x;
//   x < e      y = e^a + s (x - e), s = a e^(a-1), dy/dx = s,
//              dy/da = (e^(a-1) + s ln e)(x - e) + e^a ln e.
//
// The inline kernels serve the exports below and the rate laws, so both
// compute exactly the same numbers.
#pragma once

#include <cmath>

#include "common/ftypes.h"

namespace kinrx {

// Power-function approximation of KINOPT word 15.
constexpr fint POW_STANDARD = 321;
constexpr fint POW_ADVANCED = 322;

struct PowResult {
  freal y = 0.0;
  freal dydx = 0.0;  // set when derivatives were asked for
  freal dyda = 0.0;  // set when the exponent derivative was asked for
};

// The exact odd power sign(x) |x|^a with its slopes (x != 0).
template <bool Deriv, bool DExp>
inline PowResult exact_odd_pow(freal x, freal a) {
  PowResult r;
  const freal ax = std::fabs(x);
  // Second order and square roots are common: exact without a pow.
  const freal p = a == 2.0 ? ax * ax : a == 0.5 ? std::sqrt(ax) : std::pow(ax, a);
  r.y = x < 0.0 ? -p : p;
  if constexpr (Deriv) {
    r.dydx = a * r.y / x;
    if constexpr (DExp) r.dyda = r.y * std::log(ax);
  }
  return r;
}

// The smoothed power for every exponent but 1 and 2 (out of line: the rate
// laws inline only the common orders).
template <bool Deriv, bool DExp>
[[gnu::noinline]] PowResult smooth_pow_general(bool advanced, freal x, freal a, freal e) {
  if (a > 1.0) {
    if (x == 0.0) return {};  // y = 0, dy/dx = 0, dy/da = 0
    return exact_odd_pow<Deriv, DExp>(x, a);
  }
  PowResult r;
  if (advanced && a <= 0.0) {
    if (x >= e) return exact_odd_pow<Deriv, DExp>(x, a);
    // Linear extension below the threshold.
    const freal ea = std::pow(e, a);
    const freal em1 = std::pow(e, a - 1.0);
    const freal s = a * em1;
    r.y = ea + s * (x - e);
    if constexpr (Deriv) {
      r.dydx = s;
      if constexpr (DExp) {
        const freal le = std::log(e);
        r.dyda = (em1 + s * le) * (x - e) + ea * le;
      }
    }
    return r;
  }
  // a < 1: exact power outside the threshold, odd patch inside.
  const freal ax = std::fabs(x);
  if (ax > e) return exact_odd_pow<Deriv, DExp>(x, a);
  const freal em1 = std::pow(e, a - 1.0);
  const freal c1 = (2.0 - a) * em1;
  const freal c2 = (a - 1.0) * em1 / e;
  r.y = x * (c2 * ax + c1);
  if constexpr (Deriv) {
    r.dydx = 2.0 * c2 * ax + c1;
    if constexpr (DExp) r.dyda = r.y * std::log(e);
  }
  return r;
}

// One smoothed power.  advanced selects the advanced form; Deriv asks for
// dy/dx, DExp (with Deriv) for dy/da.  Nothing is allocated; no state.
// First and second order, the common ones, are exact without a pow.
template <bool Deriv, bool DExp>
inline PowResult smooth_pow(bool advanced, freal x, freal a, freal e) {
  PowResult r;
  if (a == 1.0) {
    r.y = x;
    if constexpr (Deriv) {
      r.dydx = 1.0;
      if constexpr (DExp) r.dyda = x == 0.0 ? 0.0 : x * std::log(std::fabs(x));
    }
    return r;
  }
  if (a == 2.0) {
    if (x == 0.0) return r;  // y = 0, dy/dx = 0, dy/da = 0
    const freal ax = std::fabs(x);
    const freal p = ax * ax;
    r.y = x < 0.0 ? -p : p;
    if constexpr (Deriv) {
      r.dydx = a * r.y / x;
      if constexpr (DExp) r.dyda = r.y * std::log(ax);
    }
    return r;
  }
  return smooth_pow_general<Deriv, DExp>(advanced, x, a, e);
}

// Smoothed natural logarithm.  xmin is first raised by 1e-5 in place
// (whatever the mode); then with xmin > a: y = 2 ln xmin - ln(2 xmin - a)
// and dy/da = 1/(2 xmin - a), otherwise y = ln a and dy/da = 1/a.  Mode
// 'R' writes y, 'J' y and dyda, any other letter nothing else.
void extlog(char mode, freal a, freal& y, freal& dyda, freal& xmin);

}  // namespace kinrx

// Exports.  Every argument by address; ldrv is a logical (lowest bit).
// Y is always written, the derivatives only when ldrv is set.
//   QVX_EXTPOW   standard power with dy/dx and dy/da
//   QVX_EXTPOWA  advanced power with dy/dx and dy/da
//   QVX_EXTPOW1  standard power with dy/dx
//   QVX_EXTPOW1A advanced power with dy/dx
//   EXTLOG       smoothed logarithm; MODE one character, its length last
KINRX_EXPORT void QVX_EXTPOW(const kinrx::freal* x, const kinrx::freal* a, kinrx::freal* y, kinrx::freal* dydx,
                             kinrx::freal* dyda, const kinrx::freal* eps, const kinrx::fint* ldrv);
KINRX_EXPORT void QVX_EXTPOWA(const kinrx::freal* x, const kinrx::freal* a, kinrx::freal* y, kinrx::freal* dydx,
                              kinrx::freal* dyda, const kinrx::freal* eps, const kinrx::fint* ldrv);
KINRX_EXPORT void QVX_EXTPOW1(const kinrx::freal* x, const kinrx::freal* a, kinrx::freal* y, kinrx::freal* dydx,
                              const kinrx::freal* eps, const kinrx::fint* ldrv);
KINRX_EXPORT void QVX_EXTPOW1A(const kinrx::freal* x, const kinrx::freal* a, kinrx::freal* y, kinrx::freal* dydx,
                               const kinrx::freal* eps, const kinrx::fint* ldrv);
KINRX_EXPORT void EXTLOG(const char* mode, const kinrx::freal* a, kinrx::freal* y, kinrx::freal* dyda,
                         kinrx::freal* xmin, kinrx::flen lmode);

// Friction factors of the tube hydraulics: the Ergun relation of the packed
// tube and the Colebrook relation of the empty tube, both written for the
// factor that the pressure-drop group multiplies by four times the dynamic
// pressure.
#include <cmath>

#include "kinetics/extpow.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"

namespace kinrx {

void FRERGUN(char mode, freal& f, freal re, freal eps, freal a, freal b, freal& res, fint& count, Vec<freal> vals) {
  // The Ergun constants halved: 0.875 and 75.
  const freal e1 = 1.0 - eps;
  const freal g = e1 / (eps * eps * eps);
  const freal B = 0.875 * a + 75.0 * e1 * b / re;
  switch (mode) {
    case 'R':
      res = f - g * B;
      break;
    case 'J':
      vals(1) = 1.0;
      vals(2) = g * 75.0 * b * e1 / (re * re);
      vals(3) = (1.0 + 3.0 * e1 / eps) / (eps * eps * eps) * B + g * 75.0 * b / re;
      vals(4) = -0.875 * g;
      vals(5) = -g * 75.0 * e1 / re;
      count = 5;
      break;
    case 'I':
      f = g * B;
      break;
    default:
      break;
  }
}

namespace {
constexpr freal kSqrt1000 = 31.622776601683793;
}  // namespace

void FRCOLEBR(char mode, freal& f, freal re, freal d, freal e, freal& res, fint& count, Vec<freal> vals) {
  // The logarithm is floored at 2e-5: the floor word is set to 1e-5 on
  // every entry and the smoothed logarithm raises it by 1e-5 before use.
  freal floor = 1.0e-5;
  switch (mode) {
    case 'R': {
      const freal s = tube_pow(1000.0 * f, 0.5, nullptr) / kSqrt1000;
      const freal a = 1.256 / (re * s) + e / d / 3.7;
      freal L = 0.0, dL = 0.0;
      const char m = 'R';
      EXTLOG(&m, &a, &L, &dL, &floor, 1);
      res = 1.7372 * s * L + 1.0;
      break;
    }
    case 'J': {
      count = 0;
      freal dy = 0.0;
      const freal s = tube_pow(1000.0 * f, 0.5, &dy) / kSqrt1000;
      const freal ds = dy * kSqrt1000;  // ds/df
      const freal a = 1.256 / (re * s) + e / d / 3.7;
      freal L = 0.0, dL = 0.0;
      const char m = 'J';
      EXTLOG(&m, &a, &L, &dL, &floor, 1);
      // Every partial through the slope of the smoothed logarithm, so that
      // below its floor the values stay the derivative of the residual.
      vals(1) = 1.7372 * (ds * L + s * dL * (-1.256 / (re * s * s)) * ds);
      vals(2) = -1.7372 * 1.256 * dL / (re * re);
      vals(3) = -1.7372 * s * dL * e / (3.7 * d * d);
      vals(4) = 1.7372 * s * dL / (3.7 * d);
      count = 4;
      break;
    }
    case 'I': {
      // One pass of the relation from the Blasius value.
      const freal s0 = std::sqrt(0.316 * std::pow(re, -0.25));
      const freal l = 1.7372 * std::log(1.256 / (re * s0) + e / d / 3.7);
      f = 1.0 / (l * l);
      break;
    }
    default:
      break;
  }
}

}  // namespace kinrx

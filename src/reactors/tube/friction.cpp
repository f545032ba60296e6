// Friction factors of the tube hydraulics: the Ergun relation of the packed
// tube and the Colebrook relation of the empty tube, both written for the
// factor that the pressure-drop group multiplies by four times the dynamic
// pressure.
#include <cmath>

#include "reactors/tube/tube.h"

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

}  // namespace kinrx

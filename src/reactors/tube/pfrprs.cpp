// The tube's pressure gradient by reactor class: friction in the empty and
// the packed tube, the weight of the solids in the dense bed, none in the
// batch class.
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

void PFRPRS(TubeGroup& g) {
  g.rows = 0;
  g.nnz = 0;
  if (g.p == 1) return;
  // Density times squared velocity into the host pressure unit.
  const freal c1 = unit_factor({{"atm", 0}, {"kg/m3", +1}, {"m/s", +1}, {"m/s", +1}}, g.lustd, g.luerr, g.nerr);
  // Density times length times 9.8 m/s2 into the host pressure unit.
  const freal c2 = 9.8 * unit_factor({{"atm", 0},
                                      {"kg/m3", +1},
                                      {"m", +1},
                                      {"kg/m3", -1, true},
                                      {"m", -1, true},
                                      {"Pa", +1, true}},
                                     g.lustd, g.luerr, g.nerr);
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const fint cls = g.cfgopt(5);
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  RowWriter w(g);
  if (cls == 51 || cls == 52) {
    // Friction: per unit of z the pressure falls by m·L·4·f·q_d / d, with
    // d the particle diameter (packed) or the inside diameter (empty).
    const fint id = cls == 52 ? 13 : 7;
    const freal d = x(id), k = 4.0 * c1;
    const freal t = k * x(9) * x(6) * x(10) * x(11);
    w.row(xd(3) + t / d);
    w.dcol(3, 1.0, 0.0);
    w.col(9, k * x(6) * x(10) * x(11) / d);
    w.col(10, k * x(6) * x(9) * x(11) / d);
    w.col(6, k * x(9) * x(10) * x(11) / d);
    w.col(id, -t / (d * d));
    w.col(11, k * x(6) * x(9) * x(10) / d);
  } else if (cls == 56) {
    // The hydrostatic head of the solids, rho_s·(1 - eps)·g·L, times m.
    const freal e1 = 1.0 - x(12);
    w.row(xd(3) + c2 * x(9) * x(6) * x(10) * e1);
    w.dcol(3, 1.0, 0.0);
    w.col(9, c2 * x(6) * x(10) * e1);
    w.col(10, c2 * x(6) * x(9) * e1);
    w.col(6, c2 * x(9) * x(10) * e1);
    w.col(12, -c2 * x(6) * x(9) * x(10));
  }
  w.finish(cls == 56 ? 12 : 14);
}

}  // namespace kinrx

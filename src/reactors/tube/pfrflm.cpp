// The pellet film: heat from the gas through a film to the pellet surface,
// whose temperature carries the reaction heat (pellet-film resistance on).
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

void PFRFLM(TubeGroup& g) {
  // Heat flow per unit area and temperature into the film-coefficient unit,
  // and film coefficient times length into the conductivity unit.
  const freal ca = unit_factor({{"kJ/s m2 K", 0}, {"m2", -1}, {"K", -1}, {"kcal/h", +1}}, g.lustd, g.luerr, g.nerr);
  const freal cb = unit_factor({{"W/m K", 0}, {"m", +1}, {"kJ/s m2 K", +1}}, g.lustd, g.luerr, g.nerr);
  if (g.mode == 'I') {
    Vec<freal> x = g.x;
    const freal nc = 2.0 + 1.1 * tube_pow(x(9), 0.6, nullptr) * tube_pow(x(10), 0.3333, nullptr);
    x(16) = 0.0;
    x(6) = x(2);
    x(12) = nc * x(11);
    x(14) = x(13) * x(12) / (x(8) * cb);
    return;
  }
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const bool jac = g.mode == 'J';
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  freal dre = 0.0, dpr = 0.0;
  const freal re = tube_pow(x(9), 0.6, jac ? &dre : nullptr);
  const freal pr = tube_pow(x(10), 0.3333, jac ? &dpr : nullptr);
  const freal nc = 2.0 + 1.1 * re * pr;
  RowWriter w(g);
  // Nu = phi·(2 + 1.1·Re^0.6·Pr^0.3333).
  w.row(x(12) - nc * x(11));
  w.col(12, 1.0);
  w.col(11, -nc);
  w.col(9, -1.1 * x(11) * pr * dre);
  w.col(10, -1.1 * x(11) * re * dpr);
  // Nu = h_F·d_p/lambda.
  w.row(x(13) * x(12) - cb * x(14) * x(8));
  w.col(14, -cb * x(8));
  w.col(12, x(13));
  w.col(13, x(12));
  w.col(8, -cb * x(14));
  // The film heat over the cross-section and length is the axial growth
  // of the reaction heat.
  w.row(xd(15) - x(17) * x(18) * x(16));
  w.col(16, -x(17) * x(18));
  w.col(17, -x(18) * x(16));
  w.col(18, -x(17) * x(16));
  w.dcol(15, 1.0, 0.0);
  // Heat flow per unit bed volume through the specific surface 6(1-eps)/d_p.
  const freal e1 = 1.0 - x(7), dt = x(2) - x(6);
  w.row(ca * x(8) * x(16) - 6.0 * e1 * dt * x(14));
  w.col(16, ca * x(8));
  w.col(8, ca * x(16));
  w.col(14, -6.0 * e1 * dt);
  w.col(7, 6.0 * x(14) * dt);
  w.col(2, -6.0 * x(14) * e1);
  w.col(6, 6.0 * x(14) * e1);
  w.finish(18);
}

}  // namespace kinrx

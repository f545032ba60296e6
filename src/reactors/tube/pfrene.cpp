// The tube's energy balance and heat load: the enthalpy flow from the
// inlet to the point, and the axial growth of the heat load from the heat
// flux per unit outside area.
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

namespace {
// The single-precision value of pi that the balance uses (not pi itself).
constexpr freal kPiS = 3.1415925;
}  // namespace

void PFRENE(TubeGroup& g) {
  const freal c = heat_flow_factor(g.lustd, g.luerr, g.nerr);
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  RowWriter w(g);
  if (g.p == 1) {
    // With the temperature-driven balance the inlet temperature is free and
    // the differential form (F·h)' = pi·Do·L·q·c holds at the first point.
    if (g.cfgopt(4) == 42) {
      w.row(x(6) * xd(9) + x(9) * xd(6) - kPiS * c * x(11) * x(13) * x(14));
      w.col(14, -kPiS * c * x(11) * x(13));
      w.col(11, -kPiS * c * x(13) * x(14));
      w.col(13, -kPiS * c * x(11) * x(14));
      w.dcol(6, x(9), xd(9));
      w.dcol(9, x(6), xd(6));
    }
  } else {
    // Enthalpy flow at the point = feed enthalpy flow + heat load.
    w.row(x(1) * x(4) + c * x(12) - x(6) * x(9));
    w.col(1, x(4));
    w.col(4, x(1));
    w.col(6, -x(9));
    w.col(9, -x(6));
    w.col(12, c);
    // The heat load grows by pi·Do·L·q per unit of z.
    w.row(xd(12) - kPiS * x(14) * x(11) * x(13));
    w.col(14, -kPiS * x(11) * x(13));
    w.col(11, -kPiS * x(13) * x(14));
    w.col(13, -kPiS * x(11) * x(14));
    w.dcol(12, 1.0, 0.0);
  }
  w.finish(15);
}

}  // namespace kinrx

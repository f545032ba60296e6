// BFBPRS: the pressure group of the bubbling bed.
//
// Local vector (19 positions): 1-5 the gas mixture's stream scalars, 6-10
// the bubble phase's, 11-15 the emulsion phase's, 16 the bed height H, 17
// the particle density rho_p, 18 the bed voidage eps, 19 the pressure-drop
// multiplier cp.
//
// At every point after the bed's first: the bed-weight gradient
// dP/dz = -cp g rho_p (1 - eps) H (g carried by Kp) and both phases at the
// mixture's pressure.  The first point has no pressure equations (its
// pressure is the feed's).
#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfbunits.h"

namespace kinrx::bfb {

namespace {
// Density times length (host units) times g in m/s2 into the host's
// pressure; multiplied by g = 9.8.
constexpr UnitTerm kKp[] = {{"atm", 0},          {"kg/m3", +1},     {"m", +1},
                            {"kg/m3", -1, true}, {"m", -1, true}, {"Pa", +1, true}};
}  // namespace

GroupSize bfbprs_size(bool first, fint ncp) { return first ? GroupSize{0, 0} : GroupSize{3, ncp + 9}; }

void BFBPRS(TubeGroup& g) {
  if (g.p == 1) return RowWriter(g).finish_counts();
  const freal kp = unit_factor(kKp, g.lustd, g.luerr, g.nerr) * 9.8;
  RowWriter w(g);
  if (!w.works()) return w.finish_counts();
  if (g.mode == 'S') g.nloc = BFBPRS_NLOC;
  const LocalIn x = local_values(g), xd = local_derivs(g);
  const freal H = x(16), rhop = x(17), solid = 1.0 - x(18), cp = x(19);
  w.row(xd(3) + kp * cp * rhop * H * solid);
  w.dcol(3, 1.0, 0.0);
  w.col(19, kp * H * rhop * solid);
  w.col(17, kp * H * solid * cp);
  w.col(16, kp * rhop * solid * cp);
  w.col(18, -kp * H * rhop * cp);
  diff_row(w, x, 3, 8);
  diff_row(w, x, 3, 13);
  w.finish_counts();
}

}  // namespace kinrx::bfb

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
#include "reactors/bfb/bfbwriter.h"

namespace kinrx::bfb {

namespace {
// Density times length (host units) times g in m/s2 into the host's
// pressure; multiplied by g = 9.8.
constexpr UnitTerm kKp[] = {{"atm", Lookup::Class, 0},    {"kg/m3", Lookup::Class, +1},
                            {"m", Lookup::Class, +1},     {"kg/m3", Lookup::Exact, -1},
                            {"m", Lookup::Exact, -1},     {"Pa", Lookup::Exact, +1}};
}  // namespace

GroupSize bfbprs_size(bool first, fint ncp) { return first ? GroupSize{0, 0} : GroupSize{3, ncp + 9}; }

void BFBPRS(BedCall& c) {
  if (c.p == 1) return write_nothing(c);
  const freal kp = unit_factor(kKp, c.lustd, c.luerr, c.nerr) * 9.8;
  GroupWriter w(c);
  if (!w.works()) return write_nothing(c);
  if (w.mode() == 'S') c.nloc = BFBPRS_NLOC;
  const freal H = w.x(16), rhop = w.x(17), solid = 1.0 - w.x(18), cp = w.x(19);
  w.row(w.d(3) + kp * cp * rhop * H * solid);
  w.dcol(3, 1.0);
  w.at(19, kp * H * rhop * solid);
  w.at(17, kp * H * solid * cp);
  w.at(16, kp * rhop * solid * cp);
  w.at(18, -kp * H * rhop * cp);
  w.diff(3, 8);
  w.diff(3, 13);
  w.done();
}

}  // namespace kinrx::bfb

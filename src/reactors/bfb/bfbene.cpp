// BFBENE: the energy group of the bubbling bed.
//
// Local vector (26 positions): 1-5 the feed stream scalars, 6-10 the gas
// mixture's, 11-15 the bubble phase's, 16-20 the emulsion phase's (molar
// flow, temperature, pressure, molar enthalpy, molar volume), 21 the bed
// temperature (not read), 22 the heat flux through the wall q, 23 the heat
// load from the bottom Q, 24 the bed height H, 25 the cross-section area
// (not read), 26 the wall perimeter Pw.
//
// At the bed's first point the differential heat balance
// d(F h)/dz = Kq q H Pw; at every later point the integral balance (the
// mixture's enthalpy flow is the feed's plus the heat load), a uniform
// temperature along the bed, both phases at the mixture's temperature, and
// the heat load growing by q Pw H per unit of z.
#include "reactors/bfb/bfbgroups.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx::bfb {

GroupSize bfbene_size(bool first, fint ncp) {
  return first ? GroupSize{1, 2 * ncp + 5} : GroupSize{5, 2 * ncp + 14};
}

void BFBENE(TubeGroup& g) {
  // Heat rate divided by molar enthalpy into molar flow.
  const freal kq = heat_flow_factor(g.lustd, g.luerr, g.nerr);
  RowWriter w(g);
  if (!w.works()) return w.finish_counts();
  if (g.mode == 'S') g.nloc = BFBENE_NLOC;
  const LocalIn x = local_values(g), xd = local_derivs(g);
  const freal q = x(22), H = x(24), pw = x(26);
  if (g.p == 1) {
    // d(F h)/dz - Kq q H Pw
    const freal F = x(6), h = x(9);
    w.row(h * xd(6) + F * xd(9) - kq * q * H * pw);
    w.col(26, -kq * q * H);
    w.col(22, -kq * H * pw);
    w.col(24, -kq * q * pw);
    w.dcol(6, h, xd(9));
    w.dcol(9, F, xd(6));
    return w.finish_counts();
  }
  w.row(x(1) * x(4) + kq * x(23) - x(6) * x(9));
  w.col(1, x(4));
  w.col(4, x(1));
  w.col(6, -x(9));
  w.col(9, -x(6));
  w.col(23, kq);
  w.row(xd(7));
  w.dcol(7, 1.0, 0.0);
  diff_row(w, x, 7, 12);
  diff_row(w, x, 7, 17);
  w.row(xd(23) - pw * q * H);
  w.col(26, -q * H);
  w.col(22, -H * pw);
  w.col(24, -q * pw);
  w.dcol(23, 1.0, 0.0);
  w.finish_counts();
}

}  // namespace kinrx::bfb

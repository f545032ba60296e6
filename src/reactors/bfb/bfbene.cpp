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
#include "reactors/bfb/bfbunits.h"
#include "reactors/bfb/bfbwriter.h"

namespace kinrx::bfb {

namespace {
// Heat rate divided by molar enthalpy into molar flow.
constexpr UnitTerm kKq[] = {
    {"kmol/h", Lookup::Class, 0}, {"kcal/kmol", Lookup::Class, -1}, {"kcal/h", Lookup::Class, +1}};
}  // namespace

GroupSize bfbene_size(bool first, fint ncp) {
  return first ? GroupSize{1, 2 * ncp + 5} : GroupSize{5, 2 * ncp + 14};
}

void BFBENE(BedCall& c) {
  const freal kq = unit_factor(kKq, c.lustd, c.luerr, c.nerr);
  GroupWriter w(c);
  if (!w.works()) return write_nothing(c);
  if (w.mode() == 'S') c.nloc = BFBENE_NLOC;
  const freal q = w.x(22), H = w.x(24), pw = w.x(26);
  if (c.p == 1) {
    // d(F h)/dz - Kq q H Pw
    const freal F = w.x(6), h = w.x(9);
    w.row(h * w.d(6) + F * w.d(9) - kq * q * H * pw);
    w.at(26, -kq * q * H);
    w.at(22, -kq * H * pw);
    w.at(24, -kq * q * pw);
    w.dcol(6, h, w.d(9));
    w.dcol(9, F, w.d(6));
    return w.done();
  }
  w.row(w.x(1) * w.x(4) + kq * w.x(23) - w.x(6) * w.x(9));
  w.at(1, w.x(4));
  w.at(4, w.x(1));
  w.at(6, -w.x(9));
  w.at(9, -w.x(6));
  w.at(23, kq);
  w.row(w.d(7));
  w.dcol(7, 1.0);
  w.diff(7, 12);
  w.diff(7, 17);
  w.row(w.d(23) - pw * q * H);
  w.at(26, -q * H);
  w.at(22, -H * pw);
  w.at(24, -q * pw);
  w.dcol(23, 1.0);
  w.done();
}

}  // namespace kinrx::bfb

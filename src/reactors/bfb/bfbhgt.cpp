// BFBHGT: the height and inventory group of the bubbling bed.
//
// Local vector (14 positions): 1 the height of the bed bottom, 2 the axial
// coordinate z of the point, 3 the gas residence time from the bottom tau,
// 4 the height above the reference, 5-9 the gas mixture's stream scalars
// (molar flow F, temperature, pressure, molar enthalpy, molar volume V), 10
// the bed height H, 11 the cross-section area A, 12 the bed voidage eps,
// 13 the solids inventory from the bottom W, 14 the particle density rho_p.
//
// At every point: the coordinate variable is the point's position Z, and
// the height is the bottom height plus z H.  After the first point: the
// residence time grows by A H / (F V) per unit of z (F V is the volume
// flow, so tau comes out in the host's volume over volume flow), and the
// solids inventory by Kw rho_p (1 - eps) A H.
#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfbunits.h"
#include "reactors/bfb/bfbwriter.h"

namespace kinrx::bfb {

namespace {
// Density times length cubed into mass.
constexpr UnitTerm kKw[] = {{"kg/m3", Lookup::Class, +1}, {"m", Lookup::Class, +1}, {"m", Lookup::Class, +1},
                            {"m", Lookup::Class, +1},     {"kg", Lookup::Class, 0}};
}  // namespace

GroupSize bfbhgt_size(bool first, fint ncp) { return first ? GroupSize{2, 5} : GroupSize{4, 2 * ncp + 15}; }

void BFBHGT(BedCall& c) {
  const freal kw = unit_factor(kKw, c.lustd, c.luerr, c.nerr);
  GroupWriter w(c);
  if (!w.works()) return write_nothing(c);
  if (w.mode() == 'S') c.nloc = BFBHGT_NLOC;
  const freal z = w.x(2), H = w.x(10);
  w.row(z - (w.mode() == 'S' ? 0.0 : c.z));
  w.at(2, 1.0);
  w.row(w.x(4) - w.x(1) - z * H);
  w.at(4, 1.0);
  w.at(2, -H);
  w.at(10, -z);
  w.at(1, -1.0);
  if (c.p == 1) return w.done();
  const freal F = w.x(5), V = w.x(9), A = w.x(11), solid = 1.0 - w.x(12), rhop = w.x(14);
  w.row(F * V * w.d(3) - H * A);
  w.at(5, V * w.d(3));
  w.at(9, F * w.d(3));
  w.at(11, -H);
  w.at(10, -A);
  w.dcol(3, F * V);
  w.row(w.d(13) - solid * kw * rhop * H * A);
  w.at(12, kw * rhop * H * A);
  w.at(14, -kw * H * A * solid);
  w.at(11, -kw * H * rhop * solid);
  w.at(10, -kw * A * rhop * solid);
  w.dcol(13, 1.0);
  w.done();
}

}  // namespace kinrx::bfb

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

namespace kinrx::bfb {

namespace {
// Density times length cubed into mass.
constexpr UnitTerm kKw[] = {{"kg/m3", +1}, {"m", +1}, {"m", +1}, {"m", +1}, {"kg", 0}};
}  // namespace

GroupSize bfbhgt_size(bool first, fint ncp) { return first ? GroupSize{2, 5} : GroupSize{4, 2 * ncp + 15}; }

void BFBHGT(TubeGroup& g) {
  const freal kw = unit_factor(kKw, g.lustd, g.luerr, g.nerr);
  RowWriter w(g);
  if (!w.works()) return w.finish_counts();
  if (g.mode == 'S') g.nloc = BFBHGT_NLOC;
  const LocalIn x = local_values(g), xd = local_derivs(g);
  const freal z = x(2), H = x(10);
  w.row(z - (g.mode == 'S' ? 0.0 : g.z));
  w.col(2, 1.0);
  w.row(x(4) - x(1) - z * H);
  w.col(4, 1.0);
  w.col(2, -H);
  w.col(10, -z);
  w.col(1, -1.0);
  if (g.p == 1) return w.finish_counts();
  const freal F = x(5), V = x(9), A = x(11), solid = 1.0 - x(12), rhop = x(14);
  w.row(F * V * xd(3) - H * A);
  w.col(5, V * xd(3));
  w.col(9, F * xd(3));
  w.col(11, -H);
  w.col(10, -A);
  w.dcol(3, F * V, 0.0);
  w.row(xd(13) - solid * kw * rhop * H * A);
  w.col(12, kw * rhop * H * A);
  w.col(14, -kw * H * A * solid);
  w.col(11, -kw * H * rhop * solid);
  w.col(10, -kw * A * rhop * solid);
  w.dcol(13, 1.0, 0.0);
  w.finish_counts();
}

}  // namespace kinrx::bfb

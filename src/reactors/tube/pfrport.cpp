// The tube's port groups: the inlet ties the first point to the feed port,
// the outlet the product port to the last point.  Both read the point
// vector directly through the layout's position table.
#include "common/limits.h"
#include "kinetics/basis.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

namespace {

// Word w of layout block k of the point vector: its position and value.
struct Ports {
  const TubeGroup& g;
  LocalIn x;
  fint pos(fint k, fint w = 1) const { return g.vidxtab(k) + w - 1; }
  freal operator()(fint k, fint w = 1) const { return x(pos(k, w)); }
};

// One composition row: the stream-basis value of port block `kx` word i
// from its flow, pressure, density and mean molecular weight equals the
// point's value (block 51).
void basis_row(RowWriter& w, const Ports& P, fint basis, freal mw, fint kx, fint ks, fint i, fint kd, fint km) {
  freal y = 0.0, dx = 0.0, df = 0.0, dp = 0.0, dc = 0.0, dm = 0.0;
  MFBAS(P.g.mode == 'J' ? 'J' : 'R', basis, mw, P(kx, i), P(ks, 1), P(ks, 3), P(kd), P(km), y, dx, df, dp, dc,
        dm, 0);
  w.row(y - P(51, i));
  w.col(P.pos(kx, i), dx);
  w.col(P.pos(ks, 1), df);
  w.col(P.pos(ks, 3), dp);
  w.col(P.pos(kd), dc);
  w.col(P.pos(km), dm);
  w.col(P.pos(51, i), -1.0);
}

// a - b of two layout words.
void equal_row(RowWriter& w, const Ports& P, fint ka, fint wa, fint kb, fint wb) {
  w.row(P(ka, wa) - P(kb, wb));
  w.col(P.pos(ka, wa), 1.0);
  w.col(P.pos(kb, wb), -1.0);
}

}  // namespace

void PFRINL(TubeGroup& g) {
  const freal c = heat_flow_factor(g.lustd, g.luerr, g.nerr);
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const fint n = g.ncomp, heat = g.cfgopt(4), basis = g.cfgopt(26);
  const Ports P{g, local_values(g)};
  RowWriter w(g);
  equal_row(w, P, 1, 1, 50, 1);
  // With the temperature-driven balance the inlet temperature is free.
  if (heat != 42) equal_row(w, P, 1, 2, 50, 2);
  equal_row(w, P, 1, 3, 50, 3);
  // The feed's enthalpy flow with the inlet heat duty.
  w.row(P(1, 4) * P(1, 1) - P(50, 4) * P(50, 1) + c * P(13));
  w.col(P.pos(1, 1), P(1, 4));
  w.col(P.pos(1, 4), P(1, 1));
  w.col(P.pos(50, 1), -P(50, 4));
  w.col(P.pos(50, 4), -P(50, 1));
  w.col(P.pos(13), c);
  equal_row(w, P, 13, 1, 82, 1);
  for (fint i = 1; i <= n; ++i) basis_row(w, P, basis, g.mode == 'S' ? 1.0 : g.mwcomp(i), 2, 1, i, 4, 3);
  // The feed's mean molecular weight.
  {
    freal m = 0.0;
    static freal dm[MAX_COMPONENTS];
    const Vec<freal> dmv(dm, MAX_COMPONENTS);
    if (g.mode != 'S') {
      const Vec<const freal> xf(g.x.at(P.pos(2)), n);
      MWMIX(g.mode == 'J' ? 'J' : 'R', 261, n, xf, g.mwcomp, m, dmv);
    }
    w.row(P(3) - m);
    w.col(P.pos(3), 1.0);
    for (fint i = 1; i <= n; ++i) w.col(P.pos(2, i), g.mode == 'J' ? -dmv(i) : 0.0);
  }
  equal_row(w, P, 4, 1, 53, 1);
  equal_row(w, P, 10, 1, 48, 1);
  equal_row(w, P, 20, 1, 83, 1);
  equal_row(w, P, 19, 1, 84, 1);
  // The flue-gas integral starts at zero.
  if (heat == 43) {
    w.row(P(80, 4));
    w.col(P.pos(80, 4), 1.0);
  }
  w.finish(0);
}

void PFROUT(TubeGroup& g) {
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const fint n = g.ncomp, basis = g.cfgopt(26);
  const Ports P{g, local_values(g)};
  RowWriter w(g);
  for (fint k = 1; k <= 5; ++k) equal_row(w, P, 5, k, 50, k);
  for (fint i = 1; i <= n; ++i) basis_row(w, P, basis, g.mode == 'S' ? 1.0 : g.mwcomp(i), 6, 5, i, 8, 7);
  equal_row(w, P, 7, 1, 52, 1);
  equal_row(w, P, 8, 1, 53, 1);
  equal_row(w, P, 11, 1, 48, 1);
  equal_row(w, P, 22, 1, 83, 1);
  equal_row(w, P, 21, 1, 84, 1);
  // Total residence time, pressure drop and length coordinate.
  w.row(P(9) + P(10) - P(11));
  w.col(P.pos(9), 1.0);
  w.col(P.pos(10), 1.0);
  w.col(P.pos(11), -1.0);
  w.row(P(12) - P(1, 3) + P(5, 3));
  w.col(P.pos(12), 1.0);
  w.col(P.pos(1, 3), -1.0);
  w.col(P.pos(5, 3), 1.0);
  w.row(P(16) + P(17) - P(18));
  w.col(P.pos(16), 1.0);
  w.col(P.pos(17), 1.0);
  w.col(P.pos(18), -1.0);
  equal_row(w, P, 14, 1, 82, 1);
  equal_row(w, P, 15, 1, 79, 1);
  // The two radiant parameters add up to the flue-gas integral.
  if (g.cfgopt(4) == 43) {
    w.row(P(34, 12) + P(34, 13) - P(80, 4));
    w.col(P.pos(34, 12), 1.0);
    w.col(P.pos(34, 13), 1.0);
    w.col(P.pos(80, 4), -1.0);
  }
  w.finish(0);
}

}  // namespace kinrx

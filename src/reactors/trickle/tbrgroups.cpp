// The trickle bed's point groups: mole balances of the overall stream and
// of both phases, the linear pressure profile, and the tube's geometry and
// energy balance on the trickle bed's gathers.
#include "reactors/trickle/trickle.h"
#include "reactors/tube/tube.h"

namespace kinrx {

void TBRENE(TubeGroup& g) { PFRENE(g); }

void TBRGEO(TubeGroup& g) {
  // The flow area with pi/4 and pi/2 as single-precision values.
  geometry_rows(g, false, static_cast<freal>(0.7853981f), static_cast<freal>(1.5707962f), 0.0);
}

void TBRPRS(TubeGroup& g) {
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  RowWriter w(g);
  // The pressure falls by the specified drop per unit of z.
  if (g.p > 1) {
    w.row(xd(3) + x(9));
    w.col(9, 1.0);
    w.dcol(3, 1.0, 0.0);
  }
  w.finish(12);
}

void TBRMAS(TubeGroup& g) {
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const fint n = g.ncomp;
  RowWriter w(g);
  // Only mole fractions are balanced (the configuration's stream basis for
  // this class); any other basis is refused before the structure is built.
  if (g.cfgopt(26) != 261) {
    w.finish(5 * n + 22);
    return;
  }
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  // Local positions.
  const fint kf = 1, kv = n + 6, kl = 2 * n + 13, ka = 4 * n + 20, klen = 5 * n + 21, karea = 5 * n + 22;
  auto ky = [n](fint i) { return n + 10 + i; };
  auto kx = [n](fint i) { return 2 * n + 17 + i; };
  auto kn = [n](fint i) { return 3 * n + 19 + i; };
  auto kr = [n](fint i) { return 4 * n + 20 + i; };
  const freal area = x(karea), len = x(klen), a = x(ka), al = area * len;
  if (g.p > 1) {
    // The overall flow changes only by reaction: F' = L·A·sum R.
    freal s = 0.0;
    for (fint i = 1; i <= n; ++i) s += x(kr(i));
    w.row(xd(kf) - al * s);
    w.col(karea, -len * s);
    w.col(klen, -area * s);
    for (fint i = 1; i <= n; ++i) w.col(kr(i), -al);
    w.dcol(kf, 1.0, 0.0);
    // The vapour gains a·N_i per unit volume: (V·y_i)' = a·N_i·A·L.
    for (fint i = 1; i <= n; ++i) {
      const freal ni = x(kn(i)), yi = x(ky(i)), v = x(kv);
      w.row(v * xd(ky(i)) + yi * xd(kv) - a * ni * al);
      w.col(karea, -a * ni * len);
      w.col(klen, -a * ni * area);
      w.col(ka, -ni * al);
      w.col(kn(i), -a * al);
      w.dcol(ky(i), v, xd(kv));
      w.dcol(kv, yi, xd(ky(i)));
    }
  }
  // The liquid gains its reaction rate and loses the transfer:
  // (L·x_i)' = (R_i - a·N_i)·A·L.  At the first point these rows fix the
  // transfer terms.
  for (fint i = 1; i <= n; ++i) {
    const freal ni = x(kn(i)), xi = x(kx(i)), lq = x(kl), src = x(kr(i)) - a * ni;
    w.row(lq * xd(kx(i)) + xi * xd(kl) - src * al);
    w.col(karea, -src * len);
    w.col(klen, -src * area);
    w.col(ka, ni * al);
    w.col(kn(i), a * al);
    w.col(kr(i), -al);
    w.dcol(kx(i), lq, xd(kl));
    w.dcol(kl, xi, xd(kx(i)));
  }
  w.finish(5 * n + 22);
}

}  // namespace kinrx

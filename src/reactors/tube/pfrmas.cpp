// The tube's mole balances: one total and one per component along z, in
// the form of the stream concentration basis the points carry.
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"

namespace kinrx {

// The n + 1 rows settle the flow and the n composition words of a point. The first point gets none
// because PFRINL already equates these words to the feed's.
void PFRMAS(TubeGroup& g) {
  const fint basis = g.cfgopt(26);
  // Zeroed counts keep the rows and entries of an earlier call from being taken for this one.
  if (g.p == 1 || basis < 261 || basis > 264 || (g.mode != 'S' && g.mode != 'J' && g.mode != 'R')) {
    g.rows = 0;
    g.nnz = 0;
    return;
  }
  const fint n = g.ncomp;
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  // The offsets follow gather list 5 of tube_layout: with n = 3 the mean molecular weight is word
  // 9, the rates 11 to 13, the length 14, the area 15.
  const fint iA = 2 * n + 9, iL = 2 * n + 8, iM = n + 6;
  const freal A = x(iA), L = x(iL), F = x(1), dF = xd(1);
  auto rate = [&](fint i) { return x(n + 7 + i); };
  freal S = 0.0;
  for (fint i = 1; i <= n; ++i) S += rate(i);
  RowWriter w(g);
  // Total mole balance F' - L·A·S.
  w.row(dF - L * A * S);
  w.col(iA, -L * S);
  w.col(iL, -A * S);
  for (fint i = 1; i <= n; ++i) w.col(n + 7 + i, -L * A);
  w.dcol(1, 1.0, 0.0);
  for (fint i = 1; i <= n; ++i) {
    const fint is = 5 + i;
    const freal s = x(is), ds = xd(is), R = rate(i);
    // The source term, in mass units with mass fractions.
    const freal m = basis == 263 && g.mode != 'S' ? g.mwcomp(i) : 1.0;
    // r is the component flow's axial derivative by the product rule; that flow is F·s, s, F·M·s
    // or F·v·s for 261 to 264.
    freal r = 0.0;
    switch (basis) {
      case 261: r = F * ds + s * dF; break;
      case 262: r = ds; break;
      case 263: r = s * (dF * x(iM) + xd(iM) * F) + ds * F * x(iM); break;
      case 264: r = s * (dF * x(5) + F * xd(5)) + ds * F * x(5); break;
    }
    w.row(r - m * L * A * R);
    w.col(iA, -m * L * R);
    w.col(iL, -m * A * R);
    w.col(n + 7 + i, -m * L * A);
    switch (basis) {
      case 261:
        // dcol takes the partial by the axial derivative first, then the partial by the value.
        w.dcol(is, F, dF);
        w.dcol(1, s, ds);
        break;
      case 262:
        w.dcol(is, 1.0, 0.0);
        break;
      case 263: {
        const freal M = x(iM), dM = xd(iM);
        w.dcol(1, s * M, s * dM + ds * M);
        w.dcol(iM, s * F, s * dF + ds * F);
        w.dcol(is, F * M, dF * M + F * dM);
        break;
      }
      case 264: {
        const freal v = x(5), dv = xd(5);
        w.dcol(1, s * v, s * dv + ds * v);
        w.dcol(5, s * F, s * dF + ds * F);
        w.dcol(is, F * v, dF * v + F * dv);
        break;
      }
    }
  }
  w.finish(2 * n + 9);
}

}  // namespace kinrx

// The tube's reaction heat: the heat that the feed, taken at the feed
// temperature and pressure, needs to reach the point's flow and
// composition, with the host's enthalpy of that composition.
#include "frame/thermodx.h"
#include "host/host.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tube_state.h"
#include "frame/propblock.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

TubeState TUBE;

namespace {

// Internal vector: 1..5 feed F, T, P, h, v; 6..10 point F, T, P, h, v;
// 11..n+10 the composition in the stream basis; n+11..2n+10 the mole
// fractions (intermediates); 2n+11 mean molecular weight; 2n+12 molar
// density; 2n+13 reaction heat.
MoleFracs fracs(fint n) { return {n, n + 10, 10, 6, 8, 2 * n + 12, 2 * n + 11}; }

}  // namespace

PropBlockSizes pfrent_sizes(fint n) {
  const fint raw = 6 * n + 6, created = 5 * n;
  return {raw + created, 2 * created, 6 + created, n, n + 13, 1, (2 * n + 13) + (raw + created) + 1};
}

void PFRENT(const PropBlockArgs& a) {
  const freal c = heat_flow_factor(a.LUSTD, a.LUERR, a.NERR);
  const char mode = a.mode;
  if (mode != 'S' && mode != 'J' && mode != 'R') return;
  if (!propblock_count_ok(a, "PFRENT")) return;
  const fint n = a.NCOMP, L = 2 * n + 13, iq = 2 * n + 13;
  const MoleFracs mf = fracs(n);
  if (mode == 'S') {
    fint m = 0;
    auto pair = [&](fint r, fint col) {
      a.ROW[m] = r;
      a.COL[m] = col;
      ++m;
    };
    for (fint i = 1; i <= n; ++i)
      for (fint col : {10 + i, fint{6}, fint{8}, 2 * n + 12, 2 * n + 11}) pair(n + 10 + i, col);
    for (fint col : {iq, fint{1}, fint{4}, fint{6}, fint{2}, fint{3}}) pair(iq, col);
    for (fint i = 1; i <= n; ++i) pair(iq, n + 10 + i);
    propblock_structure(a, mf, m, L, pfrent_sizes(n));
    return;
  }
  TubeEntState& st = TUBE.ent;
  fint* th = a.THERMO;
  const fint save2 = th[1];
  th[1] = 2;
  propblock_internal(a, mf, L, mode == 'J');
  freal* w = a.W;
  const freal* x = w + n + 10;
  // The enthalpy of the point's composition at the feed temperature and
  // pressure, of the reacting phase (vapour unless the flag says liquid).
  const fint phase = a.phase == -1 ? -1 : 1;
  const freal* vec = phase == -1 ? st.propl : st.propv;
  if (mode == 'R') {
    QVM_THERMO(th, &phase, &n, a.COMP_ID, x, x, &w[1], &w[2], st.propl, st.propv, st.w1, st.w2, st.w3, &st.w4,
               a.NERR);
    a.R[0] = w[0] * w[3] + c * w[iq - 1] - w[5] * vec[2];
    *a.NSG = 1;
  } else {
    // The derivative call returns the molar-volume block, then the
    // enthalpy block; the enthalpy itself is this call's property vector.
    rthermodx(th, phase, n, a.COMP_ID, x, x, w[1], w[2], st.propl, st.propv, st.w1, st.w2, st.w3, st.deriv, a.NERR);
    const freal* dh = st.deriv + (n + 2);
    const freal F = w[5];
    freal* val = w + L + 5 * n;
    val[0] = c;
    val[1] = w[3];
    val[2] = w[0];
    val[3] = -vec[2];
    val[4] = -F * dh[n];
    val[5] = -F * dh[n + 1];
    for (fint i = 1; i <= n; ++i) val[5 + i] = -F * dh[i - 1];
    propblock_assemble(a, L);
  }
  th[1] = save2;
}

}  // namespace kinrx

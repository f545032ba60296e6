// Phase property closures PHTHERM and PHSAVG on the shared block interface
// (see propblock.h).
//
// Internal vector (n components, 2n+7 words at the start of W):
//   1 flow, 2 temperature, 3 pressure, 4 molar enthalpy, 5 molar volume,
//   6..n+5 the composition in the basis of CFGOPT word 26,
//   n+6..2n+5 the mole fractions (intermediates),
//   2n+6 mean molecular weight, 2n+7 molar density.
// V holds every position but the mole fractions, in that order.  The value
// list of 'J' follows the internal vector: value(k) is W(2n+7+k).
#include <string_view>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "frame/frame_state.h"
#include "frame/propblock.h"
#include "frame/thermodx.h"
#include "host/host.h"
#include "kinetics/basis.h"
#include "kinetics/spcomb.h"

namespace kinrx {

namespace {

enum class Block { Therm, Savg };

PropBlockSizes sizes(Block b, fint n) {
  if (b == Block::Therm) return {17 * n + 6, 20 * n, 10 * n + 6, n, n + 7, 2, 19 * n + 13};
  return {6 * n + 3, 0, n + 3, n, n + 7, 2, 8 * n + 10};
}

}  // namespace

bool propblock_count_ok(const PropBlockArgs& a, const char* name) {
  if (a.NCOMP >= 0 && a.NCOMP <= MAX_COMPONENTS) return true;
  *a.NERR = 1;
  FLine l1, l2;
  l1.a("  ").a(name).a(": the number of components must lie within 0 and").i(MAX_COMPONENTS, 4);
  l2.a("  (NCOMP =").i(a.NCOMP, 12).a(").");
  msgbox(a.LUSTD, a.LUERR, BoxSpec{}, {l1.view(), l2.view()});
  return false;
}

namespace {

// The structure pass shared by both blocks: raw pairs in internal
// positions, elimination of the mole fractions, then rows as positions in
// the SG list and columns as positions in V.
void structure(Block b, const PropBlockArgs& a) {
  const fint n = a.NCOMP;
  const PropBlockSizes sz = sizes(b, n);
  fint m = 0;
  auto pair = [&](fint r, fint c) {
    a.ROW[m] = r;
    a.COL[m] = c;
    ++m;
  };
  for (fint i = 1; i <= n; ++i) {
    const fint r = n + 5 + i;  // y_i from its basis value, flow, pressure, density, mean weight
    pair(r, 5 + i);
    pair(r, 1);
    pair(r, 3);
    pair(r, 2 * n + 7);
    pair(r, 2 * n + 6);
  }
  if (b == Block::Therm) {
    for (fint r : {4, 5}) {  // enthalpy, molar volume: itself, T, P, the mole fractions
      pair(r, r);
      pair(r, 2);
      pair(r, 3);
      for (fint i = 1; i <= n; ++i) pair(r, n + 5 + i);
    }
  } else {
    pair(2 * n + 6, 2 * n + 6);  // mean molecular weight: itself, the basis values
    for (fint i = 1; i <= n; ++i) pair(2 * n + 6, 5 + i);
    pair(2 * n + 7, 2 * n + 7);  // molar density: itself, molar volume
    pair(2 * n + 7, 5);
  }
  propblock_structure(a, m, 2 * n + 7, sz);
}

}  // namespace

MoleFracs closure_fracs(fint n) { return {n, n + 5, 5, 1, 3, 2 * n + 7, 2 * n + 6}; }

void propblock_structure(const PropBlockArgs& a, fint m, fint last, const PropBlockSizes& sz) {
  propblock_structure(a, closure_fracs(a.NCOMP), m, last, sz);
}

void propblock_structure(const PropBlockArgs& a, const MoleFracs& mf, fint m, fint last, const PropBlockSizes& sz) {
  const fint n = a.NCOMP;
  *a.NZ = *a.NVAL = m;
  *a.NSE = n;
  for (fint i = 1; i <= n; ++i) a.SE[i - 1] = mf.x0 + i;
  const SpcombShort s =
      SPCOMB(*a.NZ, Vec<fint>(a.COL, sz.pairs), Vec<fint>(a.ROW, sz.pairs), n, Vec<const fint>(a.SE, n), *a.NSA,
             Vec<fint>(a.SA, sz.chain), Vec<fint>(a.SB, sz.chain), *a.NSC, Vec<fint>(a.SC, sz.compact),
             Vec<fint>(a.SD, sz.compact), a.LIWK, Vec<fint>(a.IWORK, a.LIWK), a.LUSTD, a.LUERR, *a.NERR);
  if (s.list != SPC_FITS) return;
  *a.NVAL += *a.NSA / 2;
  // The pairs come out sorted by row and column; they are not permuted
  // again, since the compaction map refers to this order.
  fint nsg = 0;
  for (fint k = 0; k < *a.NZ; ++k)
    if (nsg == 0 || a.SG[nsg - 1] != a.ROW[k]) a.SG[nsg++] = a.ROW[k];
  *a.NSG = nsg;
  // SF: every internal position but the eliminated ones, ascending.
  fint inv[PROPBLOCK_MAX_INTERNAL + 1] = {};
  for (fint i = 1; i <= n; ++i) inv[a.SE[i - 1]] = -1;
  fint nsf = 0;
  for (fint p = 1; p <= last; ++p) {
    if (inv[p] == -1) continue;
    a.SF[nsf++] = p;
    inv[p] = nsf;
  }
  *a.NSF = nsf;
  for (fint k = 0; k < *a.NZ; ++k) {
    a.COL[k] = inv[a.COL[k]];
    fint g = 1;
    while (a.SG[g - 1] != a.ROW[k]) ++g;
    a.ROW[k] = g;
  }
}

void propblock_internal(const PropBlockArgs& a, fint last, bool jac) {
  propblock_internal(a, closure_fracs(a.NCOMP), last, jac);
}

void propblock_internal(const PropBlockArgs& a, const MoleFracs& mf, fint last, bool jac) {
  const fint n = a.NCOMP;
  freal* w = a.W;  // w[p-1] is W(p)
  for (fint p = 0; p < last; ++p) w[p] = 0.0;
  for (fint k = 0; k < *a.NSF; ++k) w[a.SF[k] - 1] = a.V[k];
  freal* val = w + last;  // val[k-1] is value(k) = W(last+k)
  if (jac)
    for (fint k = 0; k < *a.NVAL; ++k) val[k] = 1.0;
  const fint basis = a.CFGOPT[25];
  for (fint i = 1; i <= n; ++i) {
    freal d[5] = {};
    BASMF(jac ? 'J' : 'R', basis, a.MWCOMP[i - 1], w[mf.s0 + i - 1], w[mf.flow - 1], w[mf.pres - 1],
          w[mf.dens - 1], w[mf.mean - 1], w[mf.x0 + i - 1], d[0], d[1], d[2], d[3], d[4]);
    if (jac)
      for (fint q = 0; q < 5; ++q) val[5 * i - 5 + q] = d[q];
  }
}

void propblock_assemble(const PropBlockArgs& a, fint last) {
  freal* val = a.W + last;
  for (fint k = 0; k < *a.NSA; ++k) val[a.SB[k] - 1] *= val[a.SA[k] - 1];
  for (fint k = 0; k < *a.NZ; ++k) a.J[k] = 0.0;
  for (fint k = 0; k < *a.NSC; ++k) a.J[a.SD[k] - 1] += val[a.SC[k] - 1];
}

void propblock_scatter_back(const PropBlockArgs& a) {
  for (fint k = 0; k < *a.NSF; ++k) a.V[k] = a.W[a.SF[k] - 1];
}

namespace {

// The closures' internal vector ends at the molar density.
void internal_vector(const PropBlockArgs& a, bool jac) { propblock_internal(a, 2 * a.NCOMP + 7, jac); }
void assemble(const PropBlockArgs& a) { propblock_assemble(a, 2 * a.NCOMP + 7); }
void scatter_back(const PropBlockArgs& a) { propblock_scatter_back(a); }

bool phase_ok(const PropBlockArgs& a) {
  if (a.phase == 1 || a.phase == -1) return true;
  *a.NERR = 1;
  FLine l2;
  l2.a("  vapour (+1) or liquid (-1); the phase flag is").i(a.phase, 6).a(".");
  msgbox(a.LUSTD, a.LUERR, BoxSpec{}, {"  The phase thermodynamics needs one reacting phase,", l2.view()});
  return false;
}

// What both blocks do first: any other letter does nothing, a component
// count outside the static lists is refused, 'S' is the shared structure
// pass.  True when the value modes are to go on.
bool value_mode(Block b, const PropBlockArgs& a) {
  const char mode = a.mode;
  if (mode != 'S' && mode != 'I' && mode != 'J' && mode != 'R') return false;
  if (!propblock_count_ok(a, b == Block::Therm ? "PHTHERM" : "PHSAVG")) return false;
  if (mode == 'S') {
    structure(b, a);
    return false;
  }
  return true;
}

}  // namespace

PropBlockSizes phtherm_sizes(fint n) { return sizes(Block::Therm, n); }
PropBlockSizes phsavg_sizes(fint n) { return sizes(Block::Savg, n); }

void PHTHERM(const PropBlockArgs& a) {
  if (!value_mode(Block::Therm, a)) return;
  const char mode = a.mode;
  const fint n = a.NCOMP;
  if (!phase_ok(a)) {
    if (mode == 'R') {
      a.R[0] = a.R[1] = 0.0;
      *a.NSG = 2;
    } else if (mode == 'J') {
      for (fint k = 0; k < *a.NZ; ++k) a.J[k] = 0.0;
    }
    return;
  }
  PhthermState& st = FRAME.phtherm;
  const fint depth = a.THERMO[1];
  a.THERMO[1] = 2;
  internal_vector(a, mode == 'J');
  freal* w = a.W;
  const freal* y = w + n + 5;
  const freal* vec = a.phase == 1 ? st.propv : st.propl;
  if (mode == 'J') {
    rthermodx(a.THERMO, a.phase, n, a.COMP_ID, y, y, w[1], w[2], st.propl, st.propv, st.w1, st.w2, st.w3, st.deriv,
              a.NERR);
    // DERIV: the molar-volume block, then the enthalpy block (n+2 words each:
    // the mole fractions, the temperature, the pressure).
    const freal* dv = st.deriv;
    const freal* dh = st.deriv + n + 2;
    freal* val = w + 2 * n + 7;
    val[5 * n] = -1.0;
    val[5 * n + 1] = dh[n];
    val[5 * n + 2] = dh[n + 1];
    for (fint i = 1; i <= n; ++i) val[5 * n + 2 + i] = dh[i - 1];
    val[6 * n + 3] = -1.0;
    val[6 * n + 4] = dv[n];
    val[6 * n + 5] = dv[n + 1];
    for (fint i = 1; i <= n; ++i) val[6 * n + 5 + i] = dv[i - 1];
    assemble(a);
  } else {
    const fint phase = a.phase;
    QVM_THERMO(a.THERMO, &phase, &n, a.COMP_ID, y, y, &w[1], &w[2], st.propl, st.propv, st.w1, st.w2, st.w3, &st.w4,
               a.NERR);
    if (mode == 'R') {
      a.R[0] = vec[2] - w[3];
      a.R[1] = vec[1] - w[4];
      *a.NSG = 2;
    } else {
      w[3] = vec[2];
      w[4] = vec[1];
      scatter_back(a);
    }
  }
  a.THERMO[1] = depth;
}

void PHSAVG(const PropBlockArgs& a) {
  if (!value_mode(Block::Savg, a)) return;
  const char mode = a.mode;
  const fint n = a.NCOMP;
  const fint basis = a.CFGOPT[25];
  internal_vector(a, mode == 'J');
  freal* w = a.W;
  const Vec<const freal> x(w + 5, n), mw(a.MWCOMP, n);
  freal mean = 0.0;
  if (mode == 'J') {
    freal* val = w + 2 * n + 7;
    MWMIX('J', basis, n, x, mw, mean, Vec<freal>(val + 5 * n + 1, n));
    val[5 * n] = -1.0;
    val[6 * n + 1] = w[4];
    val[6 * n + 2] = w[2 * n + 6];
    assemble(a);
    return;
  }
  MWMIX('R', basis, n, x, mw, mean, Vec<freal>());
  if (mode == 'R') {
    a.R[0] = mean - w[2 * n + 5];
    a.R[1] = w[4] * w[2 * n + 6] - 1.0;
  } else {
    w[2 * n + 5] = mean;
    w[2 * n + 6] = 1.0 / w[4];
    scatter_back(a);
  }
}

}  // namespace kinrx

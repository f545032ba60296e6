// The steps that every block on the 33-argument interface shares (see
// propblock.h): the structure pass after the block's raw pairs, the
// internal vector with the mole-fraction intermediates, and the chain rule
// and compaction of 'J'.
#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "frame/propblock.h"
#include "kinetics/basis.h"
#include "kinetics/spcomb.h"

namespace kinrx {

bool prop_count_ok(const PropBlockArgs& a, const char* name) {
  if (a.NCOMP >= 0 && a.NCOMP <= MAX_COMPONENTS) return true;
  *a.NERR = 1;
  FLine l1, l2;
  l1.a("  ").a(name).a(": the number of components must lie within 0 and").i(MAX_COMPONENTS, 4);
  l2.a("  (NCOMP =").i(a.NCOMP, 12).a(").");
  msgbox(a.LUSTD, a.LUERR, BoxSpec{}, {l1.view(), l2.view()});
  return false;
}

void prop_structure(const PropBlockArgs& a, const MoleFracs& mf, fint nraw, fint ninternal,
                    const PropBlockSizes& sz) {
  const fint n = mf.n;
  *a.NZ = *a.NVAL = nraw;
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
  // SF: every internal position but the eliminated ones, ascending.  The
  // largest internal vector is the tube's hydraulics block, 2n + 31 words.
  fint inv[2 * MAX_COMPONENTS + 64] = {};
  for (fint i = 1; i <= n; ++i) inv[a.SE[i - 1]] = -1;
  fint nsf = 0;
  for (fint p = 1; p <= ninternal; ++p) {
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

void prop_internal(const PropBlockArgs& a, const MoleFracs& mf, fint ninternal, bool jac) {
  freal* w = a.W;  // w[p-1] is W(p)
  for (fint p = 0; p < ninternal; ++p) w[p] = 0.0;
  for (fint k = 0; k < *a.NSF; ++k) w[a.SF[k] - 1] = a.V[k];
  freal* val = w + ninternal;  // val[k-1] is value(k)
  if (jac)
    for (fint k = 0; k < *a.NVAL; ++k) val[k] = 1.0;
  const fint basis = a.CFGOPT[25];
  for (fint i = 1; i <= mf.n; ++i) {
    freal d[5] = {};
    BASMF(jac ? 'J' : 'R', basis, a.MWCOMP[i - 1], w[mf.s0 + i - 1], w[mf.flow - 1], w[mf.pres - 1],
          w[mf.dens - 1], w[mf.mean - 1], w[mf.x0 + i - 1], d[0], d[1], d[2], d[3], d[4]);
    if (jac)
      for (fint q = 0; q < 5; ++q) val[5 * i - 5 + q] = d[q];
  }
}

void prop_assemble(const PropBlockArgs& a, fint ninternal) {
  freal* val = a.W + ninternal;
  for (fint k = 0; k < *a.NSA; ++k) val[a.SB[k] - 1] *= val[a.SA[k] - 1];
  for (fint k = 0; k < *a.NZ; ++k) a.J[k] = 0.0;
  for (fint k = 0; k < *a.NSC; ++k) a.J[a.SD[k] - 1] += val[a.SC[k] - 1];
}

void prop_scatter(const PropBlockArgs& a) {
  for (fint k = 0; k < *a.NSF; ++k) a.V[k] = a.W[a.SF[k] - 1];
}

}  // namespace kinrx

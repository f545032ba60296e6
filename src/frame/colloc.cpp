// Collocation tables and the routines that read them (see colloc.h).
#include "frame/colloc.h"

#include "host/host_colloc.h"

namespace kinrx {

// Each block starts where the one before it ends, so a change of one length must carry into every
// later position. For NE = 2, NP = 3, N0 = N1 = 1, N is 4: the nodes start at 6, the derivative
// words at 10, 14 and 18, A at 22, B at 38, the weights at 54, and word 17 is 58, so DUWRK needs
// 57 words.
void du_layout(fint ne, fint np, fint n0, fint n1, fint* dutab) {
  const fint n = n0 + np - 1 + n1;
  Vec<fint> t(dutab, DUTAB_WORDS);
  t(DU_NE) = ne;
  t(DU_NP) = np;
  t(DU_N0) = n0;
  t(DU_N1) = n1;
  t(DU_NINT) = np - 1;
  t(DU_N) = n;
  t(DU_ZGRID) = 1;
  t(DU_ALPHA) = ne + 2;
  t(DU_BETA) = ne + 3;
  t(DU_ROOT) = ne + 4;
  t(DU_DIF1) = t(DU_ROOT) + n;
  t(DU_DIF2) = t(DU_DIF1) + n;
  t(DU_DIF3) = t(DU_DIF2) + n;
  t(DU_AMAT) = t(DU_DIF3) + n;
  t(DU_BMAT) = t(DU_AMAT) + n * n;
  t(DU_WINT) = t(DU_BMAT) + n * n;
  t(DU_END) = t(DU_WINT) + n;
}

// DUTAB must already hold the layout for this same ne: a larger ne would run the boundaries over
// ALPHA and the words after it.
void du_fill(fint ne, const freal* zgrid, freal alpha, freal beta, const fint* dutab, freal* duwrk) {
  const Colloc c{dutab, duwrk};
  // A layout with fewer than no nodes per element (N0 + NP - 1 + N1 < 0)
  // gives DUWRK less room than its boundaries need: nothing is written.
  if (c.word(DU_N) < 0) return;
  auto at = [&](fint pos) { return duwrk + pos - 1; };
  for (fint k = 0; k <= ne; ++k) *at(c.word(DU_ZGRID) + k) = zgrid[k];
  *at(c.word(DU_ALPHA)) = alpha;
  *at(c.word(DU_BETA)) = beta;
  // The host routines take every count by address.
  const fint n = c.word(DU_N), nint = c.word(DU_NINT), n0 = c.word(DU_N0), n1 = c.word(DU_N1);
  // This call comes before the loop because QVDDSC takes the nodes and the three derivative arrays
  // as its input.
  QVDPLY(&n, &n, &nint, &n0, &n1, &alpha, &beta, at(c.word(DU_DIF1)), at(c.word(DU_DIF2)), at(c.word(DU_DIF3)),
         at(c.word(DU_ROOT)));
  for (fint i = 1; i <= n; ++i) {
    for (fint id = 1; id <= 2; ++id) {
      // Row i starts (i - 1) * N words into its matrix; with N = 4 and A at 22, row 2 starts at
      // 26.
      const fint start = c.word(id == 1 ? DU_AMAT : DU_BMAT) + (i - 1) * n;
      QVDDSC(&n, &n, &n0, &n1, &i, &id, at(c.word(DU_DIF1)), at(c.word(DU_DIF2)), at(c.word(DU_DIF3)),
             at(c.word(DU_ROOT)), at(start));
    }
  }
}

fint du_element(const Colloc& c, freal zz) {
  const fint ne = c.ne();
  if (ne < 1) return 0;
  // A position below z_0 also stops at k = 1, so it belongs to the first element.
  for (fint k = 1; k <= ne; ++k)
    if (c.z(k) >= zz) return k;
  return ne;
}

void DUINTP(fint nv, const fint* idx, freal zz, freal* out, fint nvpt, const freal* xp, const fint* dutab,
            freal* duwrk) {
  const Colloc c{dutab, duwrk};
  const fint e = du_element(c, zz);
  if (e < 1) {
    for (fint i = 0; i < nv; ++i) out[i] = 0.0;
    return;
  }
  const fint n = c.n();
  // Local coordinate on the reference element: 0 to 1 inside, negative below z_0, above 1 past
  // z_NE. With boundaries 0, 0.5 and 1, zz = 0.75 gives e = 2 and xi = 0.5.
  const freal xi = (zz - c.z(e - 1)) / (c.z(e) - c.z(e - 1));
  // The weights depend on xi alone, so one set serves all nv variables; the next call overwrites
  // it.
  freal* w = duwrk + c.word(DU_WINT) - 1;
  QVDLGR(&n, &n, &xi, duwrk + c.word(DU_ROOT) - 1, duwrk + c.word(DU_DIF1) - 1, w);
  for (fint i = 0; i < nv; ++i) {
    freal s = 0.0;
    for (fint k = 1; k <= n; ++k) s += w[k - 1] * xp[((e - 1) * n + k - 1) * nvpt + idx[i] - 1];
    out[i] = s;
  }
}

namespace {

void duder_on(int matrix, char mode, fint nvpt, const freal* xp, fint v, fint e, fint j, freal* dy, freal* dj,
              fint* icol, const fint* dutab, const freal* duwrk) {
  const Colloc c{dutab, duwrk};
  const fint n = c.n();
  auto m = [&](fint i, fint k) { return matrix == DU_AMAT ? c.a(i, k) : c.b(i, k); };
  // The result is a 1-based position, hence the - 1 where xp is read.
  auto pos = [&](fint k) { return ((e - 1) * n + k - 1) * nvpt + v; };
  switch (mode) {
    case 'R': {
      const freal h = c.z(e) - c.z(e - 1);
      freal s = 0.0;
      for (fint k = 1; k <= n; ++k) s += m(j, k) * xp[pos(k) - 1];
      *dy = s / h;
      break;
    }
    case 'J': {
      const freal h = c.z(e) - c.z(e - 1);
      fint out = 0;
      // The diagonal goes first to match the order of 'S', so dj and icol pair up entry by entry;
      // for N = 4 and j = 3 both run over nodes 3, 1, 2, 4.
      dj[out++] = m(j, j) / h;
      for (fint k = 1; k <= n; ++k)
        if (k != j) dj[out++] = m(j, k) / h;
      break;
    }
    case 'S': {
      fint out = 0;
      icol[out++] = pos(j);
      for (fint k = 1; k <= n; ++k)
        if (k != j) icol[out++] = pos(k);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void DUDER(char mode, fint nvpt, const freal* xp, fint v, fint e, fint j, freal* dy, freal* dj, fint* icol,
           const fint* dutab, const freal* duwrk) {
  duder_on(DU_AMAT, mode, nvpt, xp, v, e, j, dy, dj, icol, dutab, duwrk);
}

void DUDER2(char mode, fint nvpt, const freal* xp, fint v, fint e, fint j, freal* dy, freal* dj, fint* icol,
            const fint* dutab, const freal* duwrk) {
  duder_on(DU_BMAT, mode, nvpt, xp, v, e, j, dy, dj, icol, dutab, duwrk);
}

}  // namespace kinrx

KINRX_EXPORT void DUIDX(const std::int64_t* ne, const std::int64_t* np, const std::int64_t* n0,
                        const std::int64_t* n1, std::int64_t* dutab) {
  kinrx::du_layout(*ne, *np, *n0, *n1, dutab);
}

// DUIDX has to run first, since its table gives both the positions used here and the length of
// duwrk.
KINRX_EXPORT void DU_INI(const std::int64_t* ne, const double* zgrid, const double* alpha, const double* beta,
                         const std::int64_t* dutab, double* duwrk) {
  kinrx::du_fill(*ne, zgrid, *alpha, *beta, dutab, duwrk);
}

// Sparsity combination (see spcomb.h).
#include "kinetics/spcomb.h"

#include <algorithm>
#include <cstdint>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/msgbox.h"

namespace kinrx {

void liwk_box(fint lustd, fint luerr, fint need) {
  FLine l;
  l.a("  LIWK has at least to be").i(need, 10);
  BoxSpec spec;
  spec.header = BOX_ERROR56;
  msgbox(lustd, luerr, spec, {"  not enough integer workspace for sparsity calculation", l.view()});
}

namespace {

// |c| without overflow at the most negative word.
std::uint64_t uabs(fint c) { return c < 0 ? 0u - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c); }

}  // namespace

SpcombShort SPCOMB(fint& n, Vec<fint> col, Vec<fint> row, fint nx, Vec<const fint> xlist, fint& nch, Vec<fint> cha,
                   Vec<fint> chb, fint& nkeep, Vec<fint> kmap, Vec<fint> cmap, fint liwk, Vec<fint> iwork,
                   fint lustd, fint luerr, fint& nerr) {
  const fint wcap = std::max<fint>(0, std::min(liwk, iwork.n));
  const fint pcap = std::min(row.n, col.n);
  const fint ccap = std::min(cha.n, chb.n);
  const fint mcap = std::min(kmap.n, cmap.n);
  fint* w = iwork.p;  // w[0] is IWORK(1)
  const auto fail = [&](fint list, fint need) {
    nerr = 1;
    if (list == SPC_IWORK) liwk_box(lustd, luerr, need);
    return SpcombShort{list, need};
  };

  const fint n0 = std::max<fint>(0, n);
  bool over = false;
  const fint w0 = sat_mul(3, n0, over);
  if (w0 > wcap) return fail(SPC_IWORK, w0);
  if (n0 > pcap) return fail(SPC_PATTERN, n0);

  // Elimination, item after item, on the growing pattern.
  fint ne = n0;
  nch = 0;
  for (fint ix = 1; ix <= nx; ++ix) {
    const fint x = xlist(ix);
    const fint ncur = ne;
    fint na = 0, nb = 0;
    for (fint p = 1; p <= ncur; ++p) {
      if (row(p) == x && col(p) != x) {
        if (na < wcap) w[na] = p;
        ++na;
      }
      if (col(p) == x && row(p) != x) ++nb;
    }
    if (na > wcap) return fail(SPC_IWORK, na);
    if (na == 0 || nb == 0) continue;
    const fint add = sat_mul(na, nb, over);
    const fint need = sat_add(ne, add, over);
    if (need > pcap) return fail(SPC_PATTERN, need);
    const fint cneed = sat_add(nch, sat_mul(2, add, over), over);
    if (cneed > ccap) return fail(SPC_CHAIN, cneed);
    for (fint q = 1; q <= ncur; ++q) {
      if (col(q) != x || row(q) == x) continue;
      const fint r = row(q);
      for (fint a = 0; a < na; ++a) {
        const fint p = w[a];
        ++ne;
        row(ne) = r;
        col(ne) = col(p);
        cha(nch + 1) = q;
        chb(nch + 1) = ne;
        cha(nch + 2) = p;
        chb(nch + 2) = ne;
        nch += 2;
      }
    }
  }

  // Removal of every entry in an eliminated row or column.  The items are
  // looked up in a sorted copy when the workspace holds one.
  const bool sorted = nx > 0 && nx <= wcap;
  if (sorted) {
    for (fint i = 0; i < nx; ++i) w[i] = xlist(i + 1);
    std::sort(w, w + nx);
  }
  const auto eliminated = [&](fint v) {
    if (sorted) return std::binary_search(w, w + nx, v);
    for (fint i = 1; i <= nx; ++i)
      if (xlist(i) == v) return true;
    return false;
  };
  fint nk = 0;
  for (fint p = 1; p <= ne; ++p) {
    if (eliminated(row(p)) || eliminated(col(p))) continue;
    if (nk < mcap) kmap(nk + 1) = p;
    ++nk;
  }
  nkeep = nk;
  if (nk > mcap) return fail(SPC_MAP, nk);
  const fint w1 = sat_mul(3, nk, over);
  if (w1 > wcap) return fail(SPC_IWORK, w1);

  // Ordering: a permutation of the kept entries by (row, |column|, column),
  // ties in position order; then the sorted rows and columns beside it.
  fint* perm = w;
  fint* srow = w + nk;
  fint* scol = w + 2 * nk;
  for (fint k = 0; k < nk; ++k) perm[k] = k + 1;
  std::sort(perm, perm + nk, [&](fint a, fint b) {
    const fint pa = kmap(a), pb = kmap(b);
    const fint ra = row(pa), rb = row(pb);
    if (ra != rb) return ra < rb;
    const fint ca = col(pa), cb = col(pb);
    const std::uint64_t aa = uabs(ca), ab = uabs(cb);
    if (aa != ab) return aa < ab;
    if (ca != cb) return ca < cb;
    return pa < pb;
  });
  for (fint k = 0; k < nk; ++k) {
    const fint p = kmap(perm[k]);
    srow[k] = row(p);
    scol[k] = col(p);
    perm[k] = p;
  }

  // Merging of equal entries into the result.
  fint nr = 0;
  for (fint k = 0; k < nk; ++k) {
    kmap(k + 1) = perm[k];
    if (nr == 0 || srow[k] != row(nr) || scol[k] != col(nr)) {
      ++nr;
      row(nr) = srow[k];
      col(nr) = scol[k];
    }
    cmap(k + 1) = nr;
  }
  n = nr;
  return {};
}

}  // namespace kinrx

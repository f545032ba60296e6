// The stirred tank's variable layout (see cstrvidx.h).
#include "reactors/cstr/cstrvidx.h"

#include <algorithm>

#include "common/limits.h"

namespace kinrx {

namespace {

fint nonneg(fint v) { return v < 0 ? 0 : v; }

// Reactions 1..nrxn whose record words w1 (and w2 when non-zero) are both
// non-zero.
fint count_flagged(const Mat<const fint>& rxnrec, fint nrxn, fint w1, fint w2) {
  // A w2 of 0 ends the test before word 0 could be read. For words (10, 5) of (1, 0), (2, 3) and
  // (0, 4), the count is 2 with w1 = 10 alone and 1 with w2 = 5 added.
  fint k = 0;
  for (fint r = 1; r <= nrxn; ++r)
    if (rxnrec(w1, r) != 0 && (w2 == 0 || rxnrec(w2, r) != 0)) ++k;
  return k;
}

}  // namespace

void cstr_vidxtab(const CstrLayoutIn& in, Vec<fint> vt, fint& nvar) {
  const fint n = nonneg(in.ncomp), nrxn = nonneg(in.nrxn), nrev = nonneg(in.nrev);
  const bool hete = in.cfgopt(30) == 1;
  // Element 0 stays unused so that the block enumerators index directly. A block left at length 0
  // keeps its table entry but takes no position.
  fint len[CSTR_NVIDX] = {};  // len[k] is the length of block k (1..36)
  len[CB_FEED] = 5;
  len[CB_FEEDX] = n;
  len[CB_FEEDMW] = 1;
  len[CB_FEEDRHO] = 1;
  len[CB_FEEDB] = n;
  len[CB_PROD] = 5;
  len[CB_PRODX] = n;
  len[CB_PRODMW] = 1;
  len[CB_PRODRHO] = 1;
  len[CB_PRODB] = n;
  len[CB_VOL] = 1;
  len[CB_TAU] = 1;
  len[CB_HOLD1] = hete ? 1 : 0;
  len[CB_HOLD2] = hete ? 1 : 0;
  len[CB_ACT] = nonneg(in.nactcl) + 1;
  len[CB_TREF] = in.kinopt(13) == 132 ? 1 : 0;
  len[CB_LNA] = nrxn;
  len[CB_EA] = nrxn;
  len[CB_TEXP] = nonneg(in.ntexp);
  len[CB_KEQMUL] = nrev;
  len[CB_KEQCOF] = 4 * nrev;
  len[CB_EXTCF] = nonneg(in.nextcf);
  len[CB_EXGRP] = nonneg(in.nexgrp);
  len[CB_DRIVE] = in.kinopt(10) != 71 ? n : 0;
  len[CB_KVAR] = count_flagged(in.rxnrec, nrxn, 10, 0);
  len[CB_KEQVAR] = count_flagged(in.rxnrec, nrxn, 10, 5);
  len[CB_USR2] = nonneg(in.usrcls(2, 0));
  len[CB_USR5] = nonneg(in.usrcls(5, 0));
  len[CB_USR4] = nonneg(in.usrcls(4, 0));
  len[CB_USR7] = nonneg(in.usrcls(7, 0));
  len[CB_USR3] = nonneg(in.usrcls(3, 0));
  len[CB_USR6] = nonneg(in.usrcls(6, 0));
  len[CB_RATE] = count_flagged(in.rxnrec, nrxn, 8, 0);
  len[CB_NETGEN] = in.kinopt(9) != 0 ? n : 0;
  len[CB_DUTY] = 1;
  len[CB_DP] = 1;
  vt(1) = 1;
  // Each start is the previous start plus the previous length. With n = 2 the first five lengths
  // 5, 2, 1, 1, 2 give starts 1, 6, 8, 9, 10 and then 12. An empty block has the same start as its
  // successor.
  for (fint k = 2; k <= CSTR_NVIDX; ++k) vt(k) = vt(k - 1) + len[k - 1];
  nvar = vt(CSTR_NVIDX) - 1;
}

// The lists are written back to back with k as the last filled entry, so group g owns
// GIDX(GPTR(g)) to GIDX(GPTR(g+1) - 1). A block may appear in several groups; the product scalars
// are in groups 2 to 7.
void cstr_gather(fint ncomp, Vec<const fint> vt, Vec<fint> gptr, Vec<fint> gidx) {
  const fint n = nonneg(ncomp);
  fint k = 0;
  auto block = [&](fint b) {
    for (fint p = vt(b); p < vt(b + 1); ++p) gidx(++k) = p;
  };
  static constexpr fint kGroup2[] = {CB_PROD, CB_PRODB, CB_PRODMW, CB_PRODRHO};
  // This order fixes the local numbering of the kinetic block and differs from position order.
  // cstr_kin_block compares only the lengths, so a swap of two blocks here would not be reported
  // by that check.
  static constexpr fint kGroup3[] = {CB_PROD,   CB_PRODB, CB_ACT,    CB_TREF,   CB_LNA,   CB_EA,   CB_TEXP,
                                     CB_KEQMUL, CB_KEQCOF, CB_EXTCF, CB_PRODMW, CB_PRODRHO, CB_DRIVE, CB_KVAR,
                                     CB_KEQVAR, CB_RATE,  CB_NETGEN, CB_USR2,   CB_USR5,  CB_USR4, CB_USR7,
                                     CB_USR3,   CB_USR6,  CB_HOLD1,  CB_HOLD2};
  gptr(1) = 1;
  block(CB_EXTCF);
  block(CB_EXGRP);
  gptr(2) = k + 1;
  for (fint b : kGroup2) block(b);
  gptr(3) = k + 1;
  for (fint b : kGroup3) block(b);
  gptr(4) = k + 1;
  // The order must match the local vector CSTRMAS reads. With n = 2 the feed takes 1-5 and 6-7,
  // the product 8-12 and 13-14, the rates 15-16 and the volume 17.
  block(CB_FEED);
  block(CB_FEEDX);
  block(CB_PROD);
  block(CB_PRODX);
  // The net generation rates: n positions from the block's start, whatever
  // its length (the tank's structure, start and evaluation routines refuse
  // a layout without them).
  for (fint i = 0; i < n; ++i) gidx(++k) = vt(CB_NETGEN) + i;
  // Because n rate positions are listed even for an empty block, the volume stays at local
  // position 3n + 11.
  block(CB_VOL);
  gptr(5) = k + 1;
  // The last three groups do not depend on n: groups 5 and 6 gather 11 positions each, group 7
  // gathers 7.
  block(CB_FEED);
  block(CB_PROD);
  block(CB_DUTY);
  gptr(6) = k + 1;
  block(CB_FEED);
  block(CB_PROD);
  block(CB_DP);
  gptr(7) = k + 1;
  block(CB_PROD);
  block(CB_VOL);
  block(CB_TAU);
  gptr(8) = k + 1;
}

}  // namespace kinrx

using namespace kinrx;

KINRX_EXPORT void CSTRVIDX(const std::int64_t* NCOMP, const std::int64_t* NRXN, const std::int64_t* NREV,
                           const std::int64_t* NEXTCF, const std::int64_t* NEXGRP, const std::int64_t* NTEXP,
                           const std::int64_t* NACTCL, std::int64_t* NGRP, const std::int64_t* CFGOPT,
                           const std::int64_t* KINOPT, const std::int64_t* RXNREC, const std::int64_t* USRCLS,
                           std::int64_t* NVAR, std::int64_t* NVIDX, std::int64_t* VIDXTAB, std::int64_t* GPTR,
                           std::int64_t* GIDX) {
  const CstrLayoutIn in = layout_in(NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP, NACTCL, CFGOPT, KINOPT, RXNREC, USRCLS);
  Vec<fint> vt(VIDXTAB, CSTR_NVIDX);
  fint nvar = 0;
  cstr_vidxtab(in, vt, nvar);
  *NVAR = nvar;
  *NVIDX = CSTR_NVIDX;
  *NGRP = CSTR_NGRP;
  Vec<fint> gptr(GPTR, CSTR_NGRP + 1);
  // GIDX can only be sized once nvar is known. Negative counts are clamped as in the layout, or
  // they would shorten the view: nvar = 60, n = 2 and NEXTCF = 3 give 60 + 3 + 2 + 36 = 101
  // entries.
  cstr_gather(in.ncomp, vt, gptr, Vec<fint>(GIDX, cstr_gidx_len(nvar, std::max<fint>(in.ncomp, 0), std::max<fint>(in.nextcf, 0))));
}

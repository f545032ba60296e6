// The axial engine's shared pieces: binding the network views, the call of
// a group, the phase flags, the kinetic start placement and the messages.
#include <algorithm>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "reactors/axial/axial_detail.h"

namespace kinrx {

namespace {

// Count of a pointer list's items: ptr(n+1) - 1 (0 without a list).
fint tail(const fint* ptr, fint n) {
  // The pointers count from 1 and the last one stands just past the items: {1, 3, 6} with n = 2
  // gives 6 - 1 = 5.
  if (ptr == nullptr || n < 1) return 0;
  const fint t = ptr[n] - 1;
  return t > 0 ? t : 0;
}
template <class T>
Vec<const T> view(const T* p, fint n) {
  return p == nullptr || n < 1 ? Vec<const T>() : Vec<const T>(p, n);
}

}  // namespace

// The counts are cut at 0 first because the view lengths are worked out from them. The views
// borrow the caller's arrays, so those must outlive the block.
void axial_bind_net(AxialBlock& b, const AxialNetIn& in) {
  const auto pos = [](fint v) { return v > 0 ? v : fint{0}; };
  b.NCOMP = pos(in.NCOMP);
  b.NRXN = pos(in.NRXN);
  b.NREV = pos(in.NREV);
  b.NEXT = pos(in.NEXT);
  b.NEXTCF = pos(in.NEXTCF);
  b.NEXGRP = pos(in.NEXGRP);
  b.NTEXP = pos(in.NTEXP);
  b.NACTCL = pos(in.NACTCL);
  const fint n = b.NCOMP, nr = b.NRXN;
  b.CFGOPT = view(in.CFGOPT, 40);
  b.KINOPT = view(in.KINOPT, 15);
  b.RXNREC = Mat<const fint>(in.RXNREC, 24, nr);
  b.INTRPTR = view(in.INTRPTR, nr + 1);
  b.INTPPTR = view(in.INTPPTR, nr + 1);
  b.INTRIDX = view(in.INTRIDX, tail(in.INTRPTR, nr));
  b.INTRCOEF = view(in.INTRCOEF, tail(in.INTRPTR, nr));
  b.INTPIDX = view(in.INTPIDX, tail(in.INTPPTR, nr));
  b.INTPCOEF = view(in.INTPCOEF, tail(in.INTPPTR, nr));
  b.SPRPTR = view(in.SPRPTR, n + 1);
  b.SPRRXN = view(in.SPRRXN, tail(in.SPRPTR, n));
  b.SPRPOS = view(in.SPRPOS, tail(in.SPRPTR, n));
  b.SPPPTR = view(in.SPPPTR, n + 1);
  b.SPPRXN = view(in.SPPRXN, tail(in.SPPPTR, n));
  b.SPPPOS = view(in.SPPPOS, tail(in.SPPPTR, n));
  b.ORDPTR = view(in.ORDPTR, nr + 1);
  b.ORDIDX = view(in.ORDIDX, tail(in.ORDPTR, nr));
  b.ORDEXP = view(in.ORDEXP, tail(in.ORDPTR, nr));
  b.EXTRXN = view(in.EXTRXN, b.NEXT);
  b.EXTNGR = view(in.EXTNGR, b.NEXT);
  // The membership lists: one pointer per product entry of the
  // group-fraction reactions.
  fint nmem = 0;
  if (in.EXTRXN != nullptr && in.RXNREC != nullptr && in.INTPPTR != nullptr)
    for (fint k = 1; k <= b.NEXT; ++k) {
      const fint r = in.EXTRXN[k - 1];
      // The record holds 24 words per reaction. Product pointers 4 and 7 of a 601 reaction add 3
      // memberships; an r outside 1..nr is passed over before it can index the record.
      if (r >= 1 && r <= nr && in.RXNREC[24 * (r - 1) + 1] == 601) nmem += in.INTPPTR[r] - in.INTPPTR[r - 1];
    }
  b.EXGPTR = view(in.EXGPTR, nmem > 0 ? nmem + 1 : 0);
  b.EXGIDX = view(in.EXGIDX, tail(in.EXGPTR, nmem));
  b.EXGMUL = view(in.EXGMUL, tail(in.EXGPTR, nmem));
  fint nact = 0;
  // No count of the ACTPTR lists is passed in, so the highest value in word 23 of the records sets
  // it.
  if (in.RXNREC != nullptr)
    for (fint r = 1; r <= nr; ++r) nact = std::max(nact, in.RXNREC[24 * (r - 1) + 22]);
  b.ACTPTR = view(in.ACTPTR, nact > 0 ? nact + 1 : 0);
  b.ACTLST = view(in.ACTLST, tail(in.ACTPTR, nact));
  // Rows count from 1 but columns from 0; column 0 holds the counts that axial_place_kinetic
  // reads.
  b.USRCLS = Mat<const fint>(in.USRCLS, 10, 41, 1, 0);
  b.COMP_ID = view(in.COMP_ID, n);
  b.MWCOMP = view(in.MWCOMP, n);
  b.ATOMCNT = Mat<const freal>(in.ATOMCNT, 5, n);
  b.KINRPAR = view(in.KINRPAR, 10);
}

void axial_fit_layout(AxialBlock& b, const AxialPlan& plan) {
  if (b.GPTR.p == nullptr) return;
  // GPTR gets its extent first, since the next line reads its last pointer: 58 there means 57
  // items in GIDX.
  b.GPTR = Vec<const fint>(b.GPTR.p, plan.ngrp + 1);
  b.GIDX = Vec<const fint>(b.GIDX.p, b.GPTR(plan.ngrp + 1) - 1);
}

// The call keeps the address of b, so b must outlive it. The caller still adds the point, the
// vectors and the lists, and may put a smaller workspace in place of the block's.
AxialCall axial_call(const AxialBlock& b, char mode, fint g, fint ncp) {
  AxialCall c;
  c.mode = mode;
  c.group = g;
  c.blk = &b;
  c.ncp = ncp;
  c.liwk = b.LIWK;
  c.iwork = b.IWORK;
  c.lrwk = b.LRWK;
  c.rwork = b.RWORK;
  return c;
}

fint axial_phase_update(fint& flag, Vec<const fint> cfgopt) {
  // Any other option value leaves the flag of an earlier call standing, since flag is the caller's
  // own variable.
  if (cfgopt(29) == 291) flag = 1;
  else if (cfgopt(29) == 292) flag = -1;
  return flag;
}

void axial_place_kinetic(const AxialStart& s, const AxialKineticEntries& e) {
  const AxialBlock& b = *s.blk;
  const auto put = [&](fint k, const freal* src, fint n) {
    // Entry 0 marks a block that is absent; without a source the slots keep what they had.
    if (k == 0 || src == nullptr) return;
    for (fint w = 1; w <= n; ++w) s.at(k, w) = src[w - 1];
  };
  if (e.act != 0)
    for (fint w = 1; w <= b.NACTCL + 1; ++w) s.at(e.act, w) = 1.0;
  if (e.tref != 0 && b.KINOPT(13) == 132) s.at(e.tref) = s.TREF;
  put(e.lna, s.RXNLNA, b.NRXN);
  put(e.ea, s.RXNEA, b.NRXN);
  put(e.texp, s.RXNTEXP, b.NTEXP);
  put(e.keqmul, s.KEQMUL, b.NREV);
  put(e.keqcof, s.KEQCOF, 4 * b.NREV);
  // The user start values, block after block in the order of the counts.
  const fint w1[3] = {2, 4, 3}, w2[3] = {5, 7, 6};
  fint k1 = 0, k2 = 0;
  for (int i = 0; i < 3; ++i) {
    // Column 0 of a class row is its count. The offsets move on even when the entry is 0, so that
    // a later block still finds its own values: counts 3, 0, 2 start at offsets 0, 3 and 3.
    const fint n1 = b.USRCLS(w1[i], 0), n2 = b.USRCLS(w2[i], 0);
    if (s.USRINI1 != nullptr) put(e.usr1[i], s.USRINI1 + k1, n1);
    if (s.USRINI2 != nullptr) put(e.usr2[i], s.USRINI2 + k2, n2);
    k1 += n1 > 0 ? n1 : 0;
    k2 += n2 > 0 ? n2 : 0;
  }
}

// NERR carries the failure onward: axial_point returns at once when it finds it set, so a caller
// only has to leave its loop.
void axial_refuse(const AxialBlock& b, std::initializer_list<std::string_view> lines) {
  msgbox(b.LUSTD, b.LUERR, BoxSpec{}, lines);
  *b.NERR = 1;
}

bool axial_feed_volume_ok(const AxialStart& s, fint feed) {
  if (s.at(feed, 5) != 0.0) return true;
  axial_refuse(*s.blk, {"  The feed's molar volume is 0: its molar density, the",
                        "  start value of every point, cannot be formed."});
  return false;
}

// need is the whole LRWK to ask for, not the shortfall: with LRWK 1000, 400 words left and 450
// used, axial_point passes 1050.
void axial_short_rwork(const AxialBlock& b, std::string_view where, fint need) {
  FLine l1, l2;
  l1.a("  not enough real workspace for ").a(where);
  l2.a("  LRWK has at least to be").i(need, 12);
  axial_refuse(b, {l1.view(), l2.view()});
}

void axial_bad_column(const AxialBlock& b, const char* group, fint col, fint nloc) {
  FLine l1, l2;
  l1.a("  The pattern of equation group ").a(group).a(" names position").i(col, 8);
  l2.a("  of a local vector of").i(nloc, 8).a(" words.");
  axial_refuse(b, {l1.view(), l2.view()});
}

void axial_bad_count(const AxialBlock& b, const char* group, char mode, fint ipt, fint got, fint want) {
  FLine l1, l2;
  l1.a("  Equation group ").a(group).a(" wrote").i(got, 8).a(mode == 'J' ? " Jacobian values" : " residuals");
  l2.a("  at point").i(ipt, 6).a(" where its pattern has").i(want, 8).a(".");
  axial_refuse(b, {l1.view(), l2.view()});
}

}  // namespace kinrx

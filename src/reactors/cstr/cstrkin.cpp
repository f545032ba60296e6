// The stirred tank's groups 1 and 3: the extended-reaction equations and
// the kinetic rate block on the tank's local vectors (see cstrfam.h).
#include <algorithm>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "kinetics/exr.h"
#include "kinetics/kinblock.h"
#include "reactors/cstr/cstrfam.h"

namespace kinrx {

namespace {

// Entries of a list that ptr(1..k+1) points into.
fint listed(const fint* ptr, fint k) { return k > 0 && ptr != nullptr ? std::max<fint>(ptr[k] - 1, 0) : 0; }

// The largest activity group a reaction record names (RXNREC word 23): the
// activity pointer list holds one entry more.
fint activity_groups(const CstrModel& m) {
  // The search starts at 0, so a model without reactions, or whose records all name group 0, gives
  // 0 and cstr_kin_net then takes a single activity pointer.
  fint a = 0;
  for (fint r = 0; r < m.nrxn; ++r) a = std::max(a, m.RXNREC[RXNREC_WORDS * r + 22]);
  return a;
}

// The reaction records and the reactant and product store, which both
// blocks read.
template <class Net>
void store_views(Net& v, const CstrModel& m, const CstrStoreLens& l) {
  // The pointer views take nrxn + 1 entries because the entry after a reaction's own closes its
  // list. The index and coefficient lists are parallel, so each side shares one length, nr for
  // reactants and np for products.
  const fint nrxn = std::max<fint>(m.nrxn, 0);
  v.rxnrec = Mat<const fint>(m.RXNREC, RXNREC_WORDS, nrxn);
  v.intrptr = Vec<const fint>(m.INTRPTR, nrxn + 1);
  v.intpptr = Vec<const fint>(m.INTPPTR, nrxn + 1);
  v.intridx = Vec<const fint>(m.INTRIDX, l.nr);
  v.intrcoef = Vec<const freal>(m.INTRCOEF, l.nr);
  v.intpidx = Vec<const fint>(m.INTPIDX, l.np);
  v.intpcoef = Vec<const freal>(m.INTPCOEF, l.np);
}

// The first count is what the block reports and the second what the tank holds. The callers return
// or leave their switch right after it, so NERR = 1 is the last thing written.
void mismatch(const CstrModel& m, const char* block, const char* what, fint got, fint want) {
  FLine l1, l2, l3;
  l1.a("  The stirred tank's ").a(block).a(" gives");
  l2.a(" ").i(got, 8).a(" ").a(what);
  l3.a("  where the tank's gather list has").i(want, 8).a(".");
  BoxSpec spec;
  msgbox(m.LUSTD, m.LUERR, spec, {l1.view(), l2.view(), l3.view()});
  *m.NERR = 1;
}

}  // namespace

// List lengths are not passed in but derived from the closing pointer: with INTRPTR = 1, 3, 6 for
// two reactions, nr = 6 - 1 = 5. When next is 0 neither extrxn nor exgptr is read, so a caller may
// pass null for both.
CstrStoreLens cstr_store_lens(fint nrxn, fint next, const fint* rxnrec, const fint* intrptr, const fint* intpptr,
                              const fint* extrxn, const fint* exgptr) {
  CstrStoreLens l;
  nrxn = std::max<fint>(nrxn, 0);
  next = std::max<fint>(next, 0);
  l.nr = listed(intrptr, nrxn);
  l.np = listed(intpptr, nrxn);
  // One group pointer per product entry of the group-fraction reactions,
  // and one after the last.
  for (fint k = 0; k < next; ++k) {
    const fint r = extrxn[k];
    // The range test on r has to come first, because r indexes the records and the pointers. With
    // r = 2 and product pointers 4 and 7 at entries 2 and 3, a reaction whose record word 2 is 601
    // adds 7 - 4 = 3 entries.
    if (r >= 1 && r <= nrxn && rxnrec[RXNREC_WORDS * (r - 1) + 1] == 601) l.nprod += intpptr[r] - intpptr[r - 1];
  }
  l.nmem = next > 0 ? listed(exgptr, l.nprod) : 0;
  return l;
}

// Every length here comes from clamped counts or from a pointer list's closing entry, so the
// pointer lists must be filled before this is called.
KinNet cstr_kin_net(const CstrModel& m) {
  KinNet k;
  const fint n = std::max<fint>(m.ncomp, 0), nrxn = std::max<fint>(m.nrxn, 0);
  k.ncomp = n, k.nrxn = nrxn, k.nrev = m.nrev, k.nextcf = m.nextcf, k.ntexp = m.ntexp, k.nactcl = m.nactcl;
  k.cfgopt = Vec<const fint>(m.CFGOPT, CFGOPT_WORDS);
  k.kinopt = Vec<const fint>(m.KINOPT, KINOPT_WORDS);
  // Only nr and np are needed here, so next is passed as 0 and the two null lists stay untouched.
  store_views(k, m, cstr_store_lens(nrxn, 0, m.RXNREC, m.INTRPTR, m.INTPPTR, nullptr, nullptr));
  // The reaction and position lists of a species run in parallel and share one pointer list, hence
  // one length for both.
  const fint nsr = listed(m.SPRPTR, n), nsp = listed(m.SPPPTR, n);
  k.sprptr = Vec<const fint>(m.SPRPTR, n + 1);
  k.sprrxn = Vec<const fint>(m.SPRRXN, nsr);
  k.sprpos = Vec<const fint>(m.SPRPOS, nsr);
  k.sppptr = Vec<const fint>(m.SPPPTR, n + 1);
  k.spprxn = Vec<const fint>(m.SPPRXN, nsp);
  k.spppos = Vec<const fint>(m.SPPPOS, nsp);
  const fint nord = listed(m.ORDPTR, nrxn);
  k.ordptr = Vec<const fint>(m.ORDPTR, nrxn + 1);
  k.ordidx = Vec<const fint>(m.ORDIDX, nord);
  k.ordexp = Vec<const freal>(m.ORDEXP, nord);
  const fint ngrp = activity_groups(m);
  k.actptr = Vec<const fint>(m.ACTPTR, ngrp + 1);
  k.actlst = Vec<const fint>(m.ACTLST, listed(m.ACTPTR, ngrp));
  // Rows count from 1 but columns from 0, because column 0 holds the class counts that the layout
  // also reads as block lengths.
  k.usrcls = Mat<const fint>(m.USRCLS, 10, MAX_USER_CLASSES + 1, 1, 0);
  // These two arrays are optional: a null pointer leaves the view in its default state.
  if (m.MWCOMP != nullptr) k.mwcomp = Vec<const freal>(m.MWCOMP, n);
  if (m.KINRPAR != nullptr) k.kinrpar = Vec<const freal>(m.KINRPAR, 10);
  return k;
}

ExrNet cstr_exr_net(const CstrModel& m) {
  ExrNet e;
  const fint nrxn = std::max<fint>(m.nrxn, 0), next = std::max<fint>(m.next, 0);
  // Unlike the kinetic network, this one passes the real next and lists, since nprod and nmem size
  // the group views below.
  const CstrStoreLens l = cstr_store_lens(nrxn, next, m.RXNREC, m.INTRPTR, m.INTPPTR, m.EXTRXN, m.EXGPTR);
  e.atomcnt = Mat<const freal>(m.ATOMCNT, 5, std::max<fint>(m.ncomp, 0));
  e.next = next, e.nextcf = m.nextcf, e.nexgrp = m.nexgrp;
  store_views(e, m, l);
  e.extrxn = Vec<const fint>(m.EXTRXN, next);
  e.extngr = Vec<const fint>(m.EXTNGR, next);
  e.exgptr = Vec<const fint>(m.EXGPTR, l.nprod + 1);
  e.exgidx = Vec<const fint>(m.EXGIDX, l.nmem);
  if (m.EXGMUL != nullptr) e.exgmul = Vec<const freal>(m.EXGMUL, l.nmem);
  return e;
}

// The network is rebuilt on each call. 'S' leaves the pair and row counts in c, and 'J' and 'R'
// use them both as output length and as the count to expect, so 'S' has to run first.
void cstr_exr_block(CstrBlockCall& c) {
  const CstrModel& m = *c.m;
  const ExrNet e = cstr_exr_net(m);
  switch (c.mode) {
    case 'S': {
      fint nvar = 0, nrow = 0, nnz = 0;
      const fint room = std::max<fint>(c.room_pairs, 0);
      // When the pair lists are too short, the required number goes back in need.pairs with code
      // 20, and the stored counts stay as they were.
      if (!EXRSTR(e, nvar, nrow, nnz, Vec<fint>(c.row, room), Vec<fint>(c.col, room))) {
        c.need.pairs = nnz;
        *m.NERR = 20;
        return;
      }
      // The variable count is compared before anything is stored, so a mismatch leaves the earlier
      // counts in place.
      if (nvar != c.nv) return mismatch(m, "extended-reaction equations", "variables", nvar, c.nv);
      c.npair = nnz;
      c.nrow = nrow;
      c.sgrpw = 0;
      break;
    }
    case 'I':
      EXRINI(Vec<freal>(c.v, c.nv), e, m.LUSTD, m.LUERR, *m.NERR);
      break;
    case 'J':
      // No local vector is passed: the Jacobian values follow from the network alone.
      if (!EXRJAC(e, c.nout, Vec<freal>(c.out, c.npair)))
        mismatch(m, "extended-reaction equations", "Jacobian values", c.nout, c.npair);
      break;
    case 'R':
      if (!EXRRES(Vec<const freal>(c.v, c.nv), e, c.nout, Vec<freal>(c.out, c.nrow)))
        mismatch(m, "extended-reaction equations", "residuals", c.nout, c.nrow);
      break;
    default: break;
  }
}

CstrBlockSizes cstr_exr_sizes(const CstrModel&, fint, fint) { return {}; }

namespace {

// The side lists of the kinetic group as the value modes read them: the
// slices with the counts the structure pass left.
KinSideIn side_of(const CstrBlockCall& c) {
  // The value modes must get the same lists and counts as the structure pass wrote. The sa and sb
  // lists share the count nsa, and sc and sd share nsc.
  KinSideIn s;
  s.sgrpw = c.sgrpw;
  s.nch = c.nsa;
  s.saidx = Vec<const fint>(c.sa, c.nsa);
  s.sbidx = Vec<const fint>(c.sb, c.nsa);
  s.nkeep = c.nsc;
  s.scidx = Vec<const fint>(c.sc, c.nsc);
  s.sdidx = Vec<const fint>(c.sd, c.nsc);
  s.nse = c.nse;
  s.seidx = Vec<const fint>(c.se, c.nse);
  s.nsf = c.nsf;
  s.sfidx = Vec<const fint>(c.sf, c.nsf);
  // The sg list is not handed on; its length already serves as the row count c.nrow.
  s.nsg = 0;
  return s;
}

void kin_structure(CstrBlockCall& c, const KinNet& k) {
  const CstrModel& m = *c.m;
  auto room = [](fint r) { return std::max<fint>(r, 0); };
  KinSide s;
  s.saidx = Vec<fint>(c.sa, room(c.room_chain));
  s.sbidx = Vec<fint>(c.sb, room(c.room_chain));
  s.scidx = Vec<fint>(c.sc, room(c.room_compact));
  s.sdidx = Vec<fint>(c.sd, room(c.room_compact));
  s.seidx = Vec<fint>(c.se, room(c.room_se));
  s.sfidx = Vec<fint>(c.sf, room(c.room_sf));
  s.sgidx = Vec<fint>(c.sg, room(c.room_sg));
  const fint liwk = std::max<fint>(c.liwk, 0), lrwk = std::max<fint>(c.lw, 0);
  fint nnz = 0;
  const KinStrResult r = KINSTR(k, nnz, Vec<fint>(c.row, room(c.room_pairs)), Vec<fint>(c.col, room(c.room_pairs)), s,
                                liwk, Vec<fint>(c.iwork, liwk), lrwk, Vec<freal>(c.w, lrwk), m.LUSTD, m.LUERR, *m.NERR);
  // Short work can mean integer or real work. Needing 300 integer words with 200 given sets this
  // flag; if only the real work is short, it stays false and the test on r.code further down
  // returns without code 20.
  const bool short_iwork = r.code == KIN_SHORT_WORK && r.need.liwk > liwk;
  if (r.code == KIN_SHORT_LISTS || short_iwork) {
    // Longer lists, or more integer work (three words per pair of
    // capacity): the tank's capacity code.
    c.need = {r.need.pattern, r.need.chain, r.need.map, r.need.se, r.need.sf, r.need.sg};
    c.need.iwork = r.need.liwk;
    *m.NERR = 20;
    return;
  }
  // Any other outcome leaves NERR as KINSTR set it and keeps the old counts.
  if (r.code != KIN_FITS || *m.NERR != 0) return;
  // The block's free positions must match the gathered vector one for one, otherwise the value
  // modes would work on a vector of the wrong length.
  if (s.nsf != c.nv) return mismatch(m, "kinetic rate block", "free positions", s.nsf, c.nv);
  c.npair = nnz;
  c.nrow = s.nsg;
  c.sgrpw = s.sgrpw;
  c.nsa = s.nch;
  c.nsc = s.nkeep;
  c.nse = s.nse;
  c.nsf = s.nsf;
  c.nsg = s.nsg;
}

}  // namespace

void cstr_kin_block(CstrBlockCall& c) {
  const CstrModel& m = *c.m;
  const KinNet k = cstr_kin_net(m);
  const fint liwk = std::max<fint>(c.liwk, 0), lw = std::max<fint>(c.lw, 0);
  const Vec<fint> iw(c.iwork, liwk);
  const Vec<freal> w(c.w, lw);
  switch (c.mode) {
    case 'S':
      kin_structure(c, k);
      break;
    case 'I':
      // The start values are written through the side lists, so the structure pass's count is
      // compared with the vector again before KININI runs.
      if (c.nsf != c.nv) return mismatch(m, "kinetic rate block", "free positions", c.nsf, c.nv);
      KININI(Vec<freal>(c.v, c.nv), k, side_of(c), liwk, iw, lw, w, m.LUSTD, m.LUERR, *m.NERR);
      break;
    case 'J':
      // The count goes in as the pair number from the structure pass, which is also the length of
      // the output view.
      c.nout = c.npair;
      KINJAC(Vec<const freal>(c.v, c.nv), k, c.nout, side_of(c), Vec<freal>(c.out, c.npair), liwk, iw, lw, w,
             m.LUSTD, m.LUERR, *m.NERR);
      break;
    case 'R':
      c.nout = c.nrow;
      KINRES(Vec<const freal>(c.v, c.nv), k, side_of(c), c.nout, Vec<freal>(c.out, c.nrow), liwk, iw, lw, w, m.LUSTD,
             m.LUERR, *m.NERR);
      break;
    default: break;
  }
}

// With sgrpw at 0 or below, the work is sized for 'I' instead of 'J'. Only the real work is filled
// in.
CstrBlockSizes cstr_kin_sizes(const CstrModel& m, fint, fint sgrpw) {
  // The lists are checked by the block itself; the real work of the value
  // modes follows the local vector ('J' needs the most).
  const KinWork w = KINWORK(cstr_kin_net(m), sgrpw > 0 ? 'J' : 'I', sgrpw);
  CstrBlockSizes s;
  s.work = w.lrwk;
  return s;
}

}  // namespace kinrx

// The reaction store (see rxnstore.h).
#include "config/rxnstore.h"

#include "common/fmt.h"
#include "common/msgbox.h"

namespace kinrx {

// Ties the reaction stores and the extended-group lists to the host's arrays and appends reactions
// to them. The builder functions fill in the arrays, counts and limits of a store, and RXNSLOT and
// EXTGRPSLOT then write through them. The next free slots are kept in the RxnStore and ExtGroups
// objects and not in the host's counts, so one object must serve a whole series of appends; a
// newly built one starts again at the first slot. The first pointer entry of a list is read but
// not set here, so it must be in place beforehand. Refusals are reported through the box function
// below.
void rxn_errbox(const BoxCtx& ctx, std::initializer_list<std::string_view> lines, std::string_view kind,
                bool blank_after_reading) {
  FLine reading;
  reading.a("  Reading \"").a(ftrim(ctx.file)).a("\" ").a(kind).a(" file.");
  BoxSpec spec;
  spec.header = BOX_ERROR;
  spec.reading = reading.view();
  spec.blank_after_reading = blank_after_reading;
  msgbox(ctx.lustd, ctx.luerr, spec, lines);
}

// The integrated flag lets RXNSLOT write record words above 5, so it may be set only for a store
// whose record has all 24 words.
RxnStore integrated_store(KinCfg& a) {
  RxnStore s;
  s.name = "Integrated  ";
  s.count = a.NRXN;
  s.max = MAX_INT_RXN;
  s.rptr = a.INTRPTR;
  s.pptr = a.INTPPTR;
  s.ridx = a.INTRIDX;
  s.pidx = a.INTPIDX;
  s.rcoef = a.INTRCOEF;
  s.pcoef = a.INTPCOEF;
  s.rmax = MAX_INTRXN_RCOEF;
  s.pmax = MAX_INTRXN_PCOEF;
  s.rec = a.RXNREC;
  s.integrated = true;
  s.names = a.RXNNAM;
  return s;
}

// Both sides are held to the same slot limit. The integrated flag stays false, so only record
// words 1 to 5 are written.
RxnStore pss_store(KinCfg& a) {
  RxnStore s;
  s.name = "Dynamic Eq  ";
  s.count = a.NPSS;
  s.max = MAX_PSS_RXN;
  s.rptr = a.PSSRPTR;
  s.pptr = a.PSSPPTR;
  s.ridx = a.PSSRIDX;
  s.pidx = a.PSSPIDX;
  s.rcoef = a.PSSRCOEF;
  s.pcoef = a.PSSPCOEF;
  s.rmax = MAX_PSSRXN_COEF;
  s.pmax = MAX_PSSRXN_COEF;
  s.rec = a.PSSREC;
  s.names = a.PSSNAM;
  return s;
}

RxnStore eql_store(KinCfg& a) {
  RxnStore s;
  s.name = "Equilibrium ";
  s.count = a.NEQL;
  s.max = MAX_EQL_RXN;
  s.rptr = a.EQLRPTR;
  s.pptr = a.EQLPPTR;
  s.ridx = a.EQLRIDX;
  s.pidx = a.EQLPIDX;
  s.rcoef = a.EQLRCOEF;
  s.pcoef = a.EQLPCOEF;
  s.rmax = MAX_EQLSTORE_RCOEF;
  s.pmax = MAX_EQLSTORE_PCOEF;
  s.rec = a.EQLREC;
  s.names = a.EQLNAM;
  return s;
}

ExtGroups ext_groups(KinCfg& a) {
  ExtGroups g;
  g.next = a.NEXT;
  g.nexgrp = a.NEXGRP;
  g.extngr = a.EXTNGR;
  g.exgptr = a.EXGPTR;
  g.exgidx = a.EXGIDX;
  g.exgmul = a.EXGMUL;
  return g;
}

namespace {

constexpr std::string_view kResize = "  Resize \"maxkin\" and recompile/link.";

void reactions_box(const RxnStore& s, fint n, const BoxCtx& ctx) {
  FLine l1, l2, l3;
  l1.a("  Exceeded maximum number of ").a(s.name).a(" reactions");
  l2.a("  Current reaction number is - ").i(n, 6);
  l3.a("  Maximum is - ").i(s.max, 6);
  rxn_errbox(ctx, {l1.view(), l2.view(), l3.view(), kResize});
}

// slot is where the closing 0 would have gone, one past the last entry, and n is the number the
// refused reaction would have had.
void slots_box(const RxnStore& s, fint n, bool reactant, fint slot, fint max, const BoxCtx& ctx) {
  FLine l1, l3, l4, l5;
  l1.a("  Exceeded maximum number of ").a(s.name).a(" reaction");
  const std::string_view l2 = reactant ? "   REACTANT index coefficients" : "   PRODUCT index coefficients";
  l3.a("  Current reaction number is - ").i(n, 6);
  l4.a(reactant ? "  Current reactant slot is - " : "  Current product slot is - ").i(slot, 6);
  l5.a(reactant ? "  Maximum number of reactant slots is - " : "  Maximum number of product slots is - ").i(max, 6);
  rxn_errbox(ctx, {l1.view(), l2, l3.view(), l4.view(), l5.view(), kResize});
}

// Entries of one side into slots rs.. and the closing 0 after them.  The
// caller has checked that rs + n stays within the list.
void put_side(fint n, const fint* idx, const freal* coef, Vec<fint>& ilist, Vec<freal>& clist, fint& rs) {
  for (fint k = 0; k < n; ++k) {
    ilist(rs + k) = idx[k];
    clist(rs + k) = coef[k];
  }
  // The next append overwrites this 0 with its first entry. From rs = 4 with two entries, slots 4
  // and 5 are filled, slot 6 gets the 0 and rs becomes 6.
  ilist(rs + n) = 0;
  rs += n;
}

}  // namespace

bool RXNSLOT(const RxnAttr& at, bool micrev, RxnStore& s, const RxnSides& sd, std::string_view name,
             const BoxCtx& ctx, fint& err) {
  const fint n = *s.count + 1;
  if (n > s.max) {
    reactions_box(s, n, ctx);
    err += 1;
    return false;
  }
  // A store of N slots holds N-1 entries: the slot after the last entry
  // keeps the closing 0.  The tests also bound the lists the host sized.
  const fint rmax = s.rmax < s.ridx.n ? s.rmax : s.ridx.n;
  const fint pmax = s.pmax < s.pidx.n ? s.pmax : s.pidx.n;
  // rs + nr is the slot of the closing 0. With a limit of 10 and rs = 9, one reactant passes and
  // two are refused. Both sides are tested before anything is written.
  if (s.rs + sd.nr > rmax) {
    slots_box(s, n, true, s.rs + sd.nr, s.rmax, ctx);
    err += 1;
    return false;
  }
  if (s.ps + sd.np > pmax) {
    slots_box(s, n, false, s.ps + sd.np, s.pmax, ctx);
    err += 1;
    return false;
  }

  *s.count = n;
  fassign(s.names(n), s.names.len, name);
  // Each start is built on the one before, so reactions must be appended in order.
  s.rptr(n + 1) = s.rptr(n) + sd.nr;
  s.pptr(n + 1) = s.pptr(n) + sd.np;
  put_side(sd.nr, sd.ridx, sd.rcoef, s.ridx, s.rcoef, s.rs);
  put_side(sd.np, sd.pidx, sd.pcoef, s.pidx, s.pcoef, s.ps);

  // A "<=>" reaction is recorded as reversible only when micrev is set, and the flag is stored as
  // 1 whatever nonzero value at.rev has.
  const fint rev = (at.rev != 0 && micrev) ? 1 : 0;
  s.rec(1, n) = at.type;
  s.rec(2, n) = at.tcode;
  s.rec(3, n) = at.uclass;
  s.rec(4, n) = at.uexkind;
  s.rec(5, n) = rev;
  if (s.integrated) {
    s.rec(6, n) = at.third;
    s.rec(7, n) = at.kform;
    s.rec(22, n) = at.hete;
    s.rec(24, n) = at.rsrc;
    // Words 8, 10 and 15 are left untouched for other kinds. Without a stored reversible reaction
    // a negative off becomes 1, while 0 and 2 are kept.
    if (at.rkind == 1) {
      s.rec(8, n) = at.xrate == 1 ? n : 0;
      s.rec(10, n) = 0;
      // "REVO" and "NGREVO" only mean something for a reaction stored as
      // one reversible reaction.
      s.rec(15, n) = (rev == 1 || at.off >= 0) ? at.off : 1;
    }
  }
  return true;
}

bool EXTGRPSLOT(fint nprod, fint ngrp, const fint* gptr, const fint* glst, const freal* gmul, ExtGroups& g,
                const BoxCtx& ctx, fint& err) {
  *g.nexgrp += ngrp;
  // next is used as the index but not raised here, so the caller must already have counted this
  // reaction.
  g.extngr(*g.next) = ngrp;
  const fint pmax = MAX_EXTGRP_PTR < g.exgptr.n - 1 ? MAX_EXTGRP_PTR : g.exgptr.n - 1;
  const fint mmax = MAX_EXTGRP_IDX < g.exgidx.n ? MAX_EXTGRP_IDX : g.exgidx.n;
  for (fint k = 1; k <= nprod; ++k) {
    // The end pointer of a product goes to entry p + 1, so p itself must stay below the limit.
    if (g.p >= pmax) {
      FLine l2;
      l2.a("  Maximum (MAX_EXTGRP_PTR) is - ").i(MAX_EXTGRP_PTR, 6);
      rxn_errbox(ctx, {"  Exceeded maximum number of group pointer slots", l2.view(), kResize});
      err += 1;
      return false;
    }
    // The search for a repeated group starts here, so equal group numbers of other products or
    // reactions are not merged in.
    const fint first = g.m + 1;  // first member slot of this product
    for (fint j = gptr[k - 1]; j < gptr[k]; ++j) {
      const fint grp = glst[j - 1];
      fint hit = 0;
      // Groups 1, 2, 1 with multiplicities 1, 1, 2 end up as two entries: group 1 with 3 and group
      // 2 with 1.
      for (fint e = first; e <= g.m && hit == 0; ++e)
        if (g.exgidx(e) == grp) hit = e;
      if (hit != 0) {
        g.exgmul(hit) += gmul[j - 1];
        continue;
      }
      if (g.m + 1 > mmax) {
        FLine l2;
        l2.a("  Maximum (MAX_EXTGRP_IDX) is - ").i(MAX_EXTGRP_IDX, 6);
        rxn_errbox(ctx, {"  Exceeded maximum number of group index slots", l2.view(), kResize});
        err += 1;
        return false;
      }
      g.m += 1;
      g.exgidx(g.m) = grp;
      g.exgmul(g.m) = gmul[j - 1];
    }
    // A product without groups repeats the previous pointer. Pointer entries thus advance by one
    // per product, which keeps them in step with the product list.
    g.exgptr(g.p + 1) = g.exgptr(g.p) + (g.m - first + 1);
    g.p += 1;
  }
  return true;
}

}  // namespace kinrx

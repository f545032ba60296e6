// Shared pieces of the kinetic rate block (see kinblock_detail.h) and the
// work lengths of its passes.
#include <algorithm>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/msgbox.h"
#include "kinetics/kinblock_detail.h"
#include "kinetics/rxrctx.h"

namespace kinrx::kinblk {

void kin_box(fint lustd, fint luerr, std::initializer_list<std::string_view> lines) {
  BoxSpec spec;
  spec.header = BOX_ERROR56;
  msgbox(lustd, luerr, spec, lines);
}

void lrwk_box(fint lustd, fint luerr, fint need) {
  FLine l;
  l.a("  LRWK has at least to be").i(need, 10);
  kin_box(lustd, luerr, {"  not enough real workspace for the kinetic rate block", l.view()});
}

// The table and nv are filled even when KINOFF returns false, but then hold saturated positions,
// so a caller must stop on false before indexing with them, as KINSTR does.
bool layout(const KinNet& m, Layout& L, fint lustd, fint luerr) {
  const bool ok = KINOFF(m.ncomp, m.nrxn, m.nrev, m.nextcf, m.ntexp, m.nactcl, m.cfgopt, m.kinopt, m.usrcls,
                         Vec<fint>(L.off, KOFF_ENTRIES));
  L.nv = L.k(27) - 1;
  if (!ok) kin_box(lustd, luerr, {"  the local vector of the kinetic rate block is too long", "  for an integer word"});
  return ok;
}

void set_phase(Vec<const fint> cfgopt, fint& flag) {
  if (cfgopt(29) == 291)
    flag = 1;
  else if (cfgopt(29) == 292)
    flag = -1;
  // For any other option value flag keeps what an earlier call left in it. It is handed on either
  // way, because the four routines keep separate flags but share one reactor context.
  RXR_SET_PHASE(&flag);
}

UkModel uk_model(const KinNet& m, const Layout& L, fint lustd, fint luerr) {
  UkModel u;
  u.ncomp = m.ncomp;
  u.nrxn = m.nrxn;
  u.cfgopt = m.cfgopt;
  u.rxnrec = m.rxnrec;
  u.intrptr = m.intrptr;
  u.intpptr = m.intpptr;
  u.intridx = m.intridx;
  u.intpidx = m.intpidx;
  u.intrcoef = m.intrcoef;
  u.intpcoef = m.intpcoef;
  u.usrcls = m.usrcls;
  u.koff = L.koff();
  u.lustd = lustd;
  u.luerr = luerr;
  return u;
}

// UKARGS writes the list before the check, so uklist must already have room for it. The check
// stops at the first bad position. u.cls is set even then, and KINSTR relies on it to advance the
// a and b starts past the reaction.
bool uk_rate_args(const KinNet& m, const Layout& L, fint j, fint q, fint a, fint b, fint* uklist, UkRateArgs& u,
                  fint lustd, fint luerr, fint& nerr) {
  u.cls = m.rxnrec(3, j);
  fint first[UK_SECTIONS];
  ukfirsts(L.koff(), rxn_temperature(m, L, j), u.cls, m.usrcls, j, q, a, b, first);
  UKARGS(u.cls, m.ncomp, m.usrcls, first, u.uksect, u.uklen, uklist);
  for (fint k = 0; k < u.uklen; ++k)
    if (uklist[k] < 1 || uklist[k] > L.nv) {
      FLine l1, l2, l3;
      l1.a("  Rate arguments of user reaction").i(j, 6).a(", User class").i(u.cls, 4);
      l2.a("  Argument ").i(k + 1, 6).a(" of the list is position ").i(uklist[k], 8);
      l3.a("  The kinetic block has positions 1 to ").i(L.nv, 8);
      kin_box(lustd, luerr, {l1.view(), l2.view(), l3.view()});
      nerr += 1;
      return false;
    }
  return true;
}

fint uk_rate_len(const KinNet& m) {
  fint len = 0;
  // rec is a zero-based pointer stepped one column per reaction, so rec[23] is RXNREC(24, j) and
  // rec[2] is the user class RXNREC(3, j).
  const fint* rec = m.rxnrec.col(1);
  for (fint j = 1; j <= m.nrxn; ++j, rec += m.rxnrec.ni)
    if (rec[23] == RSRC_USER) len = std::max(len, UKLENOF(rec[2], m.ncomp, m.usrcls));
  return len;
}

}  // namespace kinrx::kinblk

namespace kinrx {

KinWork KINWORK(const KinNet& m, char mode, fint sgrpw) {
  using namespace kinblk;
  Layout L;
  KINOFF(m.ncomp, m.nrxn, m.nrev, m.nextcf, m.ntexp, m.nactcl, m.cfgopt, m.kinopt, m.usrcls,
         Vec<fint>(L.off, KOFF_ENTRIES));
  L.nv = L.k(27) - 1;
  bool over = false;
  const fint rate = sat_mul(2, uk_rate_len(m), over);  // UKLIST and positions; argument vector and partials
  const UkWork uw = UKWORK(uk_model(m, L, 6, 6));
  KinWork w;
  // The larger, not the sum: KINSTR uses the same words first for the rate routines and later for
  // the user equations.
  w.liwk = std::max(rate, uw.liwk);
  const fint uk = std::max(rate, uw.lrwk);
  // With nv = 200, 10 reactions, sgrpw = 500 and uk = 24, mode 'J' needs 200 + 10 + 500 + 24 = 734
  // words, 'I' and 'R' 234, and 'S' only 24.
  if (mode == 'S') {
    w.lrwk = uk;
  } else {
    // The local vector, the rates that net generation uses, the user work;
    // in 'J' the full value list between them.
    fint n = sat_add(L.nv, std::max<fint>(0, m.nrxn), over);
    if (mode == 'J') n = sat_add(n, std::max<fint>(0, sgrpw), over);
    w.lrwk = sat_add(n, uk, over);
  }
  return w;
}

}  // namespace kinrx

// The structure pass of the kinetic rate block (see kinblock.h).
//
// The entries are generated row after row in the order of the value
// passes: concentrations, rate constants, equilibrium constants, rates, net
// generation, then the user equations.  Every row's dependencies come
// before it (a rate depends on concentrations and constants, net
// generation on rates), so the substituted positions, in the order met,
// are eliminated only after every position they depend on.  That lets the
// pass count what the elimination will append while it generates the
// entries: with tot(e) the entries of a substituted row e once the earlier
// items are eliminated and kept(e) those of them whose column stays,
//   tot(e)  = sum over e's entries (e, c) of 1 + tot(c) (c substituted),
//   kept(e) = sum over e's entries of kept(c) (c substituted) or 1,
// the elimination appends tot(c) entries for every entry (r, c) of a
// substituted c, and an entry (r, c) of a row that stays leaves kept(c)
// (or 1) entries in the result before merging.  So every list length is
// known, and checked, before SPCOMB runs.
#include <algorithm>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/limits.h"
#include "kinetics/kinblock_detail.h"
#include "kinetics/kinstate.h"
#include "kinetics/ratelaw.h"
#include "kinetics/spcomb.h"
#include "kinetics/ukcall.h"

namespace kinrx {

namespace {

using namespace kinblk;

// Positions that may be substituted: concentrations to net generation,
// KOFF(14) .. KOFF(19) - 1.
constexpr fint SUBST_MAX = 2 * MAX_COMPONENTS + 2 * MAX_INT_RXN + MAX_REV_RXN;
// Lists of one rate-law term in mode 'S'.
constexpr fint TERM_MAX = MAX_INTRXN_RCOEF + MAX_INTRXN_PCOEF;

// Work tables of one structure pass (nothing here outlives the call).
struct StrWork {
  fint tot[SUBST_MAX];   // entries of a substituted row once generated; -1 else
  fint kept[SUBST_MAX];  // of those, entries whose column stays
  fint rank[SUBST_MAX];  // substituted positions before this one
  fint pos[TERM_MAX];
  fint pos2[TERM_MAX];
  freal dummy[TERM_MAX];
};
StrWork g_str;

// The entry generator: writes what fits, counts everything.
struct Gen {
  const KinNet& m;
  Vec<fint> row, col;
  fint cap = 0;          // room in ROW and COL
  fint lo = 0, hi = -1;  // substitutable range
  fint n = 0;            // entries generated
  fint appended = 0;     // entries the elimination will append
  fint nkeep = 0;        // entries that stay (before merging)
  fint maxtot = 0;       // largest substituted row at its elimination
  fint nvarrows = 0;     // rows that are variables
  Vec<fint> seidx;
  fint nse = 0;
  // the row being generated
  fint r = 0;
  bool sub = false;
  fint rtot = 0, rkept = 0;

  Gen(const KinNet& net, Vec<fint> rw, Vec<fint> cl, Vec<fint> se) : m(net), row(rw), col(cl), seidx(se) {
    cap = std::min(row.n, col.n);
  }
  bool substituted(fint c) const { return c >= lo && c <= hi && g_str.tot[c - lo] >= 0; }

  void put(fint rr, fint c) {
    ++n;
    if (n <= cap) {
      row(n) = rr;
      col(n) = c;
    }
  }
  // Opens row p: its diagonal when it is a variable, else its place in
  // SEIDX.
  void begin(fint p, bool variable) {
    r = p;
    sub = !variable;
    rtot = rkept = 0;
    if (variable) {
      ++nvarrows;
      put(p, p);
      ++nkeep;
    } else {
      ++nse;
      if (nse <= seidx.n) seidx(nse) = p;
    }
  }
  void dep(fint c) {
    put(r, c);
    count(c, sub);
  }
  // What entry (row, c) adds, in a substituted row or in one that stays.
  void count(fint c, bool in_sub) {
    const bool cs = substituted(c);
    const fint t = cs ? g_str.tot[c - lo] : 0;
    const fint k = cs ? g_str.kept[c - lo] : 1;
    appended += t;
    if (in_sub) {
      rtot += 1 + t;
      rkept += k;
    } else {
      nkeep += k;
    }
  }
  void end() {
    if (!sub) return;
    g_str.tot[r - lo] = rtot;
    g_str.kept[r - lo] = rkept;
    maxtot = std::max(maxtot, rtot);
  }
};

void limits_box(fint lustd, fint luerr) {
  kin_box(lustd, luerr, {"  the reaction network exceeds the build limits", "  of the kinetic rate block"});
}

}  // namespace

KinStrResult KINSTR(const KinNet& m, fint& nnz, Vec<fint> row, Vec<fint> col, KinSide& side, fint liwk, Vec<fint> iwork,
                    fint lrwk, Vec<freal> rwork, fint lustd, fint luerr, fint& nerr, bool work_code) {
  KinStrResult res;
  KinNeed& need = res.need;
  const auto failed = [&](fint code) {
    res.code = code;
    return res;
  };
  const auto work_short = [&]() {
    if (work_code) return failed(KIN_SHORT_WORK);
    liwk_box(lustd, luerr, need.liwk);
    nerr = 1;
    return failed(KIN_SHORT_WORK);
  };

  // 0. Layout, phase flag.
  Layout L;
  if (!layout(m, L, lustd, luerr)) {
    nerr = 1;
    return failed(1);
  }
  set_phase(m.cfgopt, KINSTATE.KINBLK.str);
  const fint lo = L.k(14), hi = L.k(19) - 1;
  if (hi - lo + 1 > SUBST_MAX || m.ncomp > MAX_COMPONENTS || m.nrxn > MAX_INT_RXN || m.nactcl > MAX_ACT_CLASSES) {
    limits_box(lustd, luerr);
    nerr = 1;
    return failed(1);
  }
  const fint wcap = std::max<fint>(0, std::min(liwk, iwork.n));
  const fint rcap = std::max<fint>(0, std::min(lrwk, rwork.n));
  const KinWork work = KINWORK(m, 'S', 0);
  need.liwk = work.liwk;
  need.lrwk = work.lrwk;
  if (work.liwk > wcap) {
    need.exact = false;
    return work_short();
  }
  if (work.lrwk > rcap) {
    lrwk_box(lustd, luerr, work.lrwk);
    nerr = 1;
    return failed(KIN_SHORT_WORK);
  }
  for (fint p = lo; p <= hi; ++p) g_str.tot[p - lo] = -1;
  side.sgrpw = side.nch = side.nkeep = side.nse = side.nsf = side.nsg = 0;

  Gen g(m, row, col, side.seidx);
  g.lo = lo;
  g.hi = hi;
  const Vec<fint> pos(g_str.pos, TERM_MAX), pos2(g_str.pos2, TERM_MAX);
  const Vec<freal> dummy(g_str.dummy, TERM_MAX);
  const Vec<const freal> none;
  freal fd = 0.0;
  bool terms_ok = true;

  // 1. Concentrations: value, F, P, molar density, mean molecular weight.
  for (fint i = 1; i <= m.ncomp; ++i) {
    g.begin(L.k(14) + i - 1, conc_var(m));
    for (fint c : {L.k(2) + i - 1, fint{1}, fint{3}, L.k(13), L.k(12)}) g.dep(c);
    g.end();
  }
  // 2. Rate constants.
  fint t = 0;
  for (fint j = 1; j <= m.nrxn; ++j) {
    g.begin(L.k(15) + j - 1, k_var(m, j));
    g.dep(rxn_temperature(m, L, j));
    if (m.kinopt(13) == KIN_REFERENCE_FORM) g.dep(L.k(5));
    g.dep(L.k(6) + j - 1);
    g.dep(L.k(7) + j - 1);
    if (m.rxnrec(7, j) == 2) g.dep(L.k(8) + (++t) - 1);
    g.end();
  }
  // 3. Equilibrium constants.
  fint q = 0;
  for (fint j = 1; j <= m.nrxn; ++j) {
    if (!reversible(m, j)) continue;
    ++q;
    g.begin(L.k(16) + q - 1, k_var(m, j));
    g.dep(rxn_temperature(m, L, j));
    g.dep(L.k(9) + q - 1);
    for (fint w = 0; w < 4; ++w) g.dep(L.k(10) + 4 * (q - 1) + w);
    g.end();
  }
  // 4. Rates.
  q = 0;
  fint ua = 1, ub = 1;
  for (fint j = 1; j <= m.nrxn; ++j) {
    if (reversible(m, j)) ++q;
    g.begin(L.k(17) + j - 1, rate_var(m, j));
    fint np = 0;
    if (user_rate(m, j)) {
      UkRateArgs u;
      fint* uklist = iwork.p;
      fint* ipos = iwork.p + uk_rate_len(m);
      const bool listed = uk_rate_args(m, L, j, q, ua, ub, uklist, u, lustd, luerr, nerr);
      freal* v = rwork.p;
      for (fint i = 0; i < 2 * u.uklen; ++i) v[i] = 0.0;
      // The reverse-term switch as the value passes hand it on, so that the
      // routine answers 'S' for the terms it will differentiate in 'J'.
      const fint irev = m.rxnrec(5, j), revon = m.rxnrec(15, j) == -1 ? kFalse : kTrue;
      const fint r0 = m.intrptr(j), p0 = m.intpptr(j);
      const fint nr = m.intrptr(j + 1) - r0, npc = m.intpptr(j + 1) - p0;
      freal rate = 0.0;
      np = 0;
      const bool called = listed && UKCALLRATE('S', &m.ncomp, &j, &u.cls, &irev, &revon, &nr, m.intridx.at(r0),
                                               m.intrcoef.at(r0), &npc, m.intpidx.at(p0), m.intpcoef.at(p0), u.uksect,
                                               v, &rate, v + u.uklen, &np, ipos, &lustd, &luerr, &nerr);
      if (called && ukrate_answer_ok('S', j, u.cls, np, ipos, u.uklen, 0, lustd, luerr, nerr))
        for (fint k = 0; k < np; ++k) g.dep(uklist[ipos[k] - 1]);
      ua += m.usrcls(3, u.cls);
      ub += m.usrcls(4, u.cls);
    } else if (reversible(m, j)) {
      g.dep(L.k(15) + j - 1);
      g.dep(L.k(16) + q - 1);
      freal r = 0.0, d1 = 0.0, d2 = 0.0;
      terms_ok &= RLREV('S', m.kinopt, j, m.intrptr, m.intridx, m.intrcoef, m.intpptr, m.intpidx, m.intpcoef, m.ordptr,
                        m.ordidx, m.ordexp, 0.0, 0.0, 0.0, none, r, d1, d2, dummy, np, pos);
      for (fint k = 1; k <= np && terms_ok; ++k) g.dep(L.k(14) + pos(k) - 1);
    } else {
      g.dep(L.k(15) + j - 1);
      freal r = 0.0, d1 = 0.0;
      terms_ok &= RLPOW('S', m.kinopt, j, m.ordptr, m.ordidx, m.ordexp, 0.0, none, r, d1, dummy, np, pos);
      for (fint k = 1; k <= np && terms_ok; ++k) g.dep(L.k(14) + pos(k) - 1);
    }
    if (scaled(m)) {
      g.dep(L.k(25));
      g.dep(L.k(26));
    }
    terms_ok &= RLPROD('S', j, m.rxnrec, m.actptr, m.actlst, none, fd, dummy, np, pos);
    for (fint k = 1; k <= np && terms_ok; ++k) g.dep(L.k(4) + pos(k) - 1);
    g.end();
  }
  // 5. Net generation: the rates of the component's entries, then the
  // coefficient variables of the extended ones.
  for (fint i = 1; i <= m.ncomp; ++i) {
    g.begin(L.k(18) + i - 1, ng_var(m));
    fint nr = 0, nx = 0;
    terms_ok &= RLNETG('S', i, m.rxnrec, m.intrcoef, m.intpcoef, m.sprptr, m.sprrxn, m.sprpos, m.sppptr, m.spprxn,
                       m.spppos, none, none, fd, dummy, nr, pos, dummy, nx, pos2);
    for (fint k = 1; k <= nr && terms_ok; ++k) g.dep(L.k(17) + pos(k) - 1);
    for (fint k = 1; k <= nx && terms_ok; ++k) g.dep(L.k(11) + pos2(k) - 1);
    g.end();
  }
  if (!terms_ok) {
    limits_box(lustd, luerr);
    nerr = 1;
    return failed(1);
  }
  // 6. User equations, rows after every row of the block.
  const UkModel um = uk_model(m, L, lustd, luerr);
  {
    const fint at = std::min(g.n, g.cap) + 1;
    const fint room = g.cap - at + 1;
    fint written = 0, total = 0;
    UKSTR(um, L.k(27), Vec<fint>(row.at(at), room), Vec<fint>(col.at(at), room), written, iwork.p, rwork.p, nerr,
          &total);
    for (fint k = at; k < at + written; ++k) g.count(col(k), false);
    if (total > written) need.exact = false;
    g.n += total;
  }

  // 7. The full list and what the elimination needs.
  const fint raw = g.n;
  const fint nv = L.nv;
  bool over = false;
  need.pattern = sat_add(raw, g.appended, over);
  need.chain = sat_mul(2, g.appended, over);
  need.map = g.nkeep;
  need.se = g.nse;
  need.sf = nv - g.nse;
  need.sg = sat_add(g.nvarrows, UKNEQ(um), over);
  need.liwk = std::max({need.liwk, sat_mul(3, raw, over), sat_mul(3, g.nkeep, over), g.maxtot});
  if (need.liwk > wcap) return work_short();
  const bool short_lists = !need.exact || need.pattern > g.cap || need.chain > std::min(side.saidx.n, side.sbidx.n) ||
                           need.map > std::min(side.scidx.n, side.sdidx.n) || need.se > side.seidx.n ||
                           need.sf > side.sfidx.n;
  const auto lists_short = [&]() {
    nnz = need.pattern;
    nerr = KIN_SHORT_LISTS;
    return failed(KIN_SHORT_LISTS);
  };
  if (short_lists) return lists_short();

  // 8. Elimination.
  fint n = raw;
  side.nse = g.nse;
  const SpcombShort sc = SPCOMB(n, col, row, side.nse, side.seidx, side.nch, side.saidx, side.sbidx, side.nkeep,
                                side.scidx, side.sdidx, liwk, iwork, lustd, luerr, nerr);
  if (sc.list != SPC_FITS) return failed(sc.list == SPC_IWORK ? fint{KIN_SHORT_WORK} : fint{1});
  if (nerr != 0) return failed(1);
  need.nnz = n;
  // 9. The full list with the appended chain entries.
  side.sgrpw = raw + side.nch / 2;
  // 10. The rows that remain.
  fint nsg = 0;
  for (fint k = 1; k <= n; ++k)
    if (k == 1 || row(k) != row(k - 1)) ++nsg;
  need.sg = nsg;
  if (nsg > side.sgidx.n) return lists_short();
  side.nsg = 0;
  for (fint k = 1; k <= n; ++k)
    if (k == 1 || row(k) != row(k - 1)) side.sgidx(++side.nsg) = row(k);
  // 11. The free positions; rank(p) counts the substituted ones before p.
  side.nsf = 0;
  fint nsub = 0;
  for (fint p = 1; p <= nv; ++p) {
    if (p >= lo && p <= hi) g_str.rank[p - lo] = nsub;
    if (g.substituted(p)) {
      ++nsub;
      continue;
    }
    side.sfidx(++side.nsf) = p;
  }
  // 12. Renumbering: rows by their index in SGIDX, columns in SFIDX.
  fint gi = 0, prev = 0;
  for (fint k = 1; k <= n; ++k) {
    if (k == 1 || row(k) != prev) ++gi;
    prev = row(k);
    row(k) = gi;
    const fint c = col(k);
    col(k) = c < lo ? c : (c > hi ? c - nsub : c - g_str.rank[c - lo]);
  }
  nnz = n;
  return res;
}

}  // namespace kinrx

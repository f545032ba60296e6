// Network post-processing after a configuration was read without errors:
// reversible ordinals, the numbering of rate and coefficient variables, the
// scaling radical of dynamic equilibrium and the species lists, the
// coefficient ordinals of extended reactions, the by-species lists, the
// net-generation mapping, the equilibrium-ratio lists, the free-radical
// counts and coefficient sums of every reaction and the user-kinetics
// totals (KINPOST); then the per-reaction activity lists and the activity
// class table (ACTCLS).
#include <cmath>
#include <cstring>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/lists.h"
#include "common/msgbox.h"
#include "config/actpairs.h"
#include "config/reader.h"
#include "host/host.h"

namespace kinrx {

namespace {

// Boxes of the post-processing: the Reading paragraph, then the lines of
// one paragraph, and the closing rule.
void post_box(KinCfg& a, fint& ierr, std::initializer_list<std::string_view> lines) {
  FLine rl;
  std::string_view name = cfg_name(a);
  if (name.empty()) name = std::string_view(a.CFGNAME.p, a.CFGNAME.len > 0 ? 1 : 0);
  rl.a("  Reading \"").a(name).a("\" configuration file.");
  BoxSpec spec;
  spec.header = BOX_ERROR;
  spec.reading = rl.view();
  msgbox(*a.LUSTD, *a.LUERR, spec, lines);
  ierr = 1;
}

fint ncomp_of(const KinCfg& a) {
  fint n = a.KDIMS(1);
  if (n < 0) n = 0;
  if (n > a.COMPTAB.nj) n = a.COMPTAB.nj;
  if (n > a.SPRPTR.n - 1) n = a.SPRPTR.n - 1;
  return n;
}

fint nrxn_of(const KinCfg& a) {
  fint n = *a.NRXN;
  if (n < 0) n = 0;
  if (n > a.RXNREC.nj) n = a.RXNREC.nj;
  return n;
}

bool is_radical(const KinCfg& a, fint i, fint ncomp) { return i >= 1 && i <= ncomp && a.COMPTAB(1, i) == 2; }

// Variable numbering of one RXNREC word from its KINOPT code.
void number_variables(KinCfg& a, fint code, fint word, fint* count, fint nrxn) {
  if (code == 73) {
    for (fint r = 1; r <= nrxn; ++r) a.RXNREC(word, r) = r;
    *count = nrxn;
  } else if (code == 72) {
    for (fint r = 1; r <= nrxn; ++r)
      if (a.RXNREC(word, r) > 0) a.RXNREC(word, r) = ++*count;
  } else if (code == 71) {
    for (fint r = 1; r <= nrxn; ++r) a.RXNREC(word, r) = 0;
    *count = 0;
  }
}

// Dynamic equilibrium: the scaling radical must be one of the components
// and a free radical.
void scaling_radical(KinCfg& a, Reader& r, fint& ierr, fint ncomp) {
  // The radical's name for the boxes, from its host identifier.
  char name[LEN_COMPNAME];
  fblank(name, sizeof name);
  if (r.scalrad > 0) {
    const hint one = 1, id = r.scalrad;
    hint nerr = 0;
    QVM_COMPNAME(&one, &id, name, &nerr, sizeof name);
    if (nerr != 0) fblank(name, sizeof name);
  }
  if (r.scalrad == 0) {
    post_box(a, ierr, {"  Dynamic Equilibrium check ! ", "  Scaling free radical was not specified with the",
                       "  SCALING RADICAL =  statement."});
  }
  fint nrad = 0;
  for (fint i = 1; i <= ncomp; ++i) {
    if (a.COMPTAB(1, i) == 2) ++nrad;
    if (a.KCOMPID(i) != r.scalrad) continue;
    a.KINOPT(3) = i;
    a.KINOPT(4) = nrad;
    r.scalrad = i;
    if (a.COMPTAB(1, i) != 2) {
      FLine l;
      l.a("  Scaling free radical - \"").a(ftrim(name, sizeof name)).a("\"");
      post_box(a, ierr, {"  Dynamic Equilibrium check ! ", l.view(),
                         "  is not flagged as a free radical in main list."});
    }
    return;
  }
  FLine l;
  l.a("  Scaling free radical - \"").a(ftrim(name, sizeof name)).a("\"");
  post_box(a, ierr, {"  Dynamic Equilibrium check ! ", l.view(), "  does not appear in the main component list."});
}

// The free radicals and the ordinary components in component order, and
// the free-radical position of each equilibrium-ratio reaction.
void species_lists(KinCfg& a, fint ncomp) {
  fint ns = 0, np = 0;
  for (fint i = 1; i <= ncomp; ++i) {
    if (a.COMPTAB(1, i) == 2 && ns < a.SPCLST.n) a.SPCLST(++ns) = i;
    if (a.COMPTAB(1, i) == 1 && np < a.PSSSPC.n) a.PSSSPC(++np) = i;
  }
  a.KDIMS(5) = ns;
  fint neql = *a.NEQL;
  if (neql > a.EQLRAD.n) neql = a.EQLRAD.n;
  for (fint e = 1; e <= neql; ++e) {
    for (fint j = a.EQLPPTR(e); j < a.EQLPPTR(e + 1); ++j)
      if (a.EQLPIDX.in(j) && is_radical(a, a.EQLPIDX(j), ncomp)) a.EQLRAD(e) = a.EQLPIDX(j);
    for (fint s = 1; s <= ns; ++s)
      if (a.SPCLST(s) == a.EQLRAD(e)) {
        a.EQLRAD(e) = s;
        break;
      }
  }
}

// The reactant list of reaction r as entry positions [lo, hi).
struct Range {
  fint lo, hi;
};
Range reactants(const KinCfg& a, fint r) {
  Range g{a.INTRPTR(r), a.INTRPTR(r + 1)};
  if (g.lo < 1) g.lo = 1;
  if (g.hi > a.INTRIDX.n + 1) g.hi = a.INTRIDX.n + 1;
  return g;
}
Range products(const KinCfg& a, fint r) {
  Range g{a.INTPPTR(r), a.INTPPTR(r + 1)};
  if (g.lo < 1) g.lo = 1;
  if (g.hi > a.INTPIDX.n + 1) g.hi = a.INTPIDX.n + 1;
  return g;
}

void extended_ordinals(KinCfg& a, fint nrxn) {
  fint next = *a.NEXT;
  if (next > a.EXTRXN.n) next = a.EXTRXN.n;
  fint n = 0;
  for (fint e = 1; e <= next; ++e) {
    const fint r = a.EXTRXN(e);
    if (r < 1 || r > nrxn || a.RXNREC(2, r) == 601) continue;
    const Range g = reactants(a, r);
    for (fint j = g.lo; j < g.hi; ++j) a.INTRCOEF(j) = static_cast<freal>(++n);
  }
  for (fint e = 1; e <= next; ++e) {
    const fint r = a.EXTRXN(e);
    if (r < 1 || r > nrxn) continue;
    const Range g = products(a, r);
    for (fint j = g.lo; j < g.hi; ++j) a.INTPCOEF(j) = static_cast<freal>(++n);
  }
}

void by_species(KinCfg& a, fint ncomp, fint nrxn) {
  a.SPRPTR(1) = a.SPPPTR(1) = 1;
  fint pr = 1, pp = 1;
  for (fint i = 1; i <= ncomp; ++i) {
    for (fint r = 1; r <= nrxn; ++r) {
      const Range g = products(a, r);
      for (fint j = g.lo; j < g.hi; ++j)
        if (a.INTPIDX(j) == i && pp <= a.SPPRXN.n) {
          a.SPPRXN(pp) = r;
          a.SPPPOS(pp) = j;
          ++pp;
        }
    }
    for (fint r = 1; r <= nrxn; ++r) {
      const Range g = reactants(a, r);
      for (fint j = g.lo; j < g.hi; ++j)
        if (a.INTRIDX(j) == i && pr <= a.SPRRXN.n) {
          a.SPRRXN(pr) = r;
          a.SPRPOS(pr) = j;
          ++pr;
        }
    }
    a.SPPPTR(i + 1) = pp;
    a.SPRPTR(i + 1) = pr;
  }
}

// Net-generation mapping; false after the slot box.
bool net_generation(KinCfg& a, fint& ierr, fint ncomp) {
  const fint maxng = MAX_NG_PTR < a.NGMLST.n ? MAX_NG_PTR : a.NGMLST.n;
  for (fint m = 1; m <= ncomp; ++m) a.NGMFLG(m) = 0;
  a.NGMPTR(1) = 1;
  fint p = 1;
  auto flag = [&](fint r) {
    if (a.RXNREC(8, r) > 0) return;
    const Range g = reactants(a, r);
    for (fint j = g.lo; j < g.hi; ++j)
      if (a.INTRIDX(j) >= 1 && a.INTRIDX(j) <= ncomp) a.NGMFLG(a.INTRIDX(j)) = 1;
    if (a.RXNREC(5, r) != 0) {
      const Range h = products(a, r);
      for (fint j = h.lo; j < h.hi; ++j)
        if (a.INTPIDX(j) >= 1 && a.INTPIDX(j) <= ncomp) a.NGMFLG(a.INTPIDX(j)) = 1;
    }
  };
  for (fint i = 1; i <= ncomp; ++i) {
    for (fint k = a.SPRPTR(i); k < a.SPRPTR(i + 1); ++k) flag(a.SPRRXN(k));
    for (fint k = a.SPPPTR(i); k < a.SPPPTR(i + 1); ++k) flag(a.SPPRXN(k));
    for (fint m = 1; m <= ncomp; ++m) {
      if (a.NGMFLG(m) == 0) continue;
      if (p > maxng) {
        for (fint q = 1; q <= ncomp; ++q) a.NGMFLG(q) = 0;
        FLine l;
        l.a("  Maximum MAX_NG_PTR is - ").i(MAX_NG_PTR, 6);
        post_box(a, ierr, {"  Exceeded maximum number of NET GEN mapping slots", l.view(),
                           "  Resize \"maxkin\" and recompile/link."});
        return false;
      }
      a.NGMLST(p++) = m;
      a.NGMFLG(m) = 0;
    }
    a.NGMPTR(i + 1) = p;
  }
  return true;
}

void equilibrium_lists(KinCfg& a, fint ncomp) {
  fint neql = *a.NEQL;
  if (neql > a.EQLRAD.n) neql = a.EQLRAD.n;
  a.EQSRPTR(1) = a.EQSPPTR(1) = 1;
  fint pr = 1, pp = 1, k = 0;
  for (fint i = 1; i <= ncomp; ++i) {
    if (a.COMPTAB(1, i) != 1) continue;
    ++k;
    for (fint e = 1; e <= neql; ++e)
      for (fint j = a.EQLPPTR(e); j < a.EQLPPTR(e + 1); ++j)
        if (a.EQLPIDX.in(j) && a.EQLPIDX(j) == i && pp <= a.EQSPLST.n) a.EQSPLST(pp++) = a.EQLRAD(e);
    for (fint e = 1; e <= neql; ++e)
      for (fint j = a.EQLRPTR(e); j < a.EQLRPTR(e + 1); ++j)
        if (a.EQLRIDX.in(j) && a.EQLRIDX(j) == i && pr <= a.EQSRLST.n) a.EQSRLST(pr++) = a.EQLRAD(e);
    if (k + 1 <= a.EQSPPTR.n) a.EQSPPTR(k + 1) = pp;
    if (k + 1 <= a.EQSRPTR.n) a.EQSRPTR(k + 1) = pr;
  }
}

fint trunc_int(freal v) { return fint_trunc(v); }

void reaction_sums(KinCfg& a, fint ncomp, fint nrxn) {
  for (fint r = 1; r <= nrxn; ++r) {
    const Range g = reactants(a, r), h = products(a, r);
    freal rad = 0.0, rsum = 0.0, psum = 0.0;
    for (fint j = g.lo; j < g.hi; ++j) {
      rsum += a.INTRCOEF(j);
      if (is_radical(a, a.INTRIDX(j), ncomp)) rad -= a.INTRCOEF(j);
    }
    for (fint j = h.lo; j < h.hi; ++j) {
      psum += a.INTPCOEF(j);
      if (is_radical(a, a.INTPIDX(j), ncomp)) rad += a.INTPCOEF(j);
    }
    a.RXNREC(16, r) = trunc_int(rad);
    a.RXNREC(12, r) = a.RXNREC(2, r) == 201 ? 0 : trunc_int(rsum);
    const bool rev = a.RXNREC(5, r) != 0;
    if (rev) a.RXNREC(13, r) = trunc_int(psum);
    fint second = 0;
    if (g.hi - g.lo == 1 && a.RXNREC(12, r) == 2) second = 1;
    if (rev && h.hi - h.lo == 1 && a.RXNREC(13, r) == 2) second = -1;
    a.RXNREC(14, r) = second;
  }
}

// More equations than variables in a user class.
void equations_box(KinCfg& a, fint& ierr, fint c, std::string_view what, fint neq, fint nvar) {
  FLine l1, l2, l3;
  l1.a("  User kinetics reaction class # ").i(c, 2);
  l2.a(what).i(neq, 3);
  l3.a("  exceeds number of VARIABLES ").i(nvar, 3).a(".");
  post_box(a, ierr, {l1.view(), l2.view(), l3.view()});
}

// Variable or equation counts of a user class whose totals do not fit.
void counts_box(KinCfg& a, fint& ierr, fint c) {
  FLine l1;
  l1.a("  User kinetics reaction class # ").i(c, 2);
  post_box(a, ierr, {l1.view(), "  Numbers of variables and equations too large."});
}

void user_totals(KinCfg& a, fint& ierr) {
  Mat<fint>& u = a.USRCLS;
  fint ncls = u(1, 0);
  if (ncls == 0) return;
  if (ncls > MAX_USER_CLASSES) ncls = MAX_USER_CLASSES;
  for (fint w : {3, 4, 6, 7, 9, 10}) u(w, 0) = 0;
  // The counts are stored as given, so the totals are formed without
  // overflow; a class whose counts do not fit gets a box of its own.
  bool over = false;
  for (fint c = 1; c <= ncls; ++c) {
    const fint n = u(1, c);
    if (u(5, c) > u(3, c)) equations_box(a, ierr, c, "  Number of discretized reaction EQUATIONS ", u(5, c), u(3, c));
    if (u(8, c) > u(6, c)) equations_box(a, ierr, c, "  Number of discretized class EQUATIONS ", u(8, c), u(6, c));
    bool o = false;
    u(3, 0) = sat_add(u(3, 0), sat_mul(u(3, c), n, o), o);
    u(6, 0) = sat_add(u(6, 0), sat_mul(u(4, c), n, o), o);
    u(9, 0) = sat_add(u(9, 0), sat_mul(u(5, c), n, o), o);
    // Class variables and class equations belong to every declared class,
    // with or without reactions, as their start positions below do.
    u(4, 0) = sat_add(u(4, 0), u(6, c), o);
    u(7, 0) = sat_add(u(7, 0), u(7, c), o);
    u(10, 0) = sat_add(u(10, 0), u(8, c), o);
    if (o && !over) counts_box(a, ierr, c);
    over = over || o;
  }
  if (ncls >= 1) {
    u(9, 1) = 1;
    u(10, 1) = 1;
  }
  for (fint c = 2; c <= ncls; ++c) {
    bool o = false;
    u(9, c) = sat_add(u(9, c - 1), u(6, c - 1), o);
    u(10, c) = sat_add(u(10, c - 1), u(7, c - 1), o);
    if (o && !over) counts_box(a, ierr, c - 1);
    over = over || o;
  }
}

}  // namespace

void KINPOST(KinCfg& a, Reader& r, fint& ierr) {
  ierr = 0;
  const fint ncomp = ncomp_of(a);
  const fint nrxn = nrxn_of(a);

  // 1. Reversible ordinals.
  if (a.KINOPT(1) != 0) {
    fint n = 0;
    for (fint k = 1; k <= nrxn; ++k)
      if (a.RXNREC(5, k) != 0) a.RXNREC(5, k) = ++n;
    *a.NREV = n;
  } else {
    *a.NREV = 0;
  }
  // 2. Rate and rate-coefficient variables.
  number_variables(a, a.KINOPT(7), 8, a.NXRATE, nrxn);
  number_variables(a, a.KINOPT(8), 10, a.NXK, nrxn);
  // 3. The scaling radical (dynamic equilibrium); the species lists are
  // filled in every mode so that what is written and read back is defined.
  if (a.KINOPT(2) == 22) scaling_radical(a, r, ierr, ncomp);
  species_lists(a, ncomp);
  // 4. Coefficient ordinals of the extended reactions.
  extended_ordinals(a, nrxn);
  // 5. By-species lists.
  by_species(a, ncomp, nrxn);
  // 6. Net-generation mapping.
  if (!net_generation(a, ierr, ncomp)) return;
  // 7. Equilibrium-ratio lists.
  equilibrium_lists(a, ncomp);
  // 8, 9. Free-radical counts, coefficient sums and second-order marker.
  reaction_sums(a, ncomp, nrxn);
  // 10. User-kinetics totals.
  user_totals(a, ierr);
}

void ACTCLS(KinCfg& a, Reader&, fint&) {
  *a.NACTPT = 1;
  a.ACTPTR(1) = 1;
  if (*a.NACTCL == 0) return;

  ActPairs& pairs = act_pairs();
  static fint idx[MAX_ACT_ASSIGN], rxn[MAX_ACT_ASSIGN], cls[MAX_ACT_ASSIGN];
  static fint gval[MAX_ACT_ASSIGN], gptr[MAX_ACT_ASSIGN + 1], work[MAX_ACT_ASSIGN], order[MAX_ACT_ASSIGN];
  const fint np = pairs.count < 0 ? 0 : (pairs.count > MAX_ACT_ASSIGN ? MAX_ACT_ASSIGN : pairs.count);

  // 2. Pairs sorted by reaction number.
  IHSORTX(np, &pairs.rxn(1), idx);
  for (fint k = 0; k < np; ++k) {
    rxn[k] = pairs.rxn(idx[k]);
    cls[k] = pairs.cls(idx[k]);
  }
  // 3. The distinct reactions.
  fint ngrp = 0;
  IGRPSTRT(np, rxn, ngrp, gval, gptr);
  // 4, 5. Activity ordinal of each reaction and its distinct classes in
  // ascending order.
  fint g = 0;
  for (fint k = 1; k <= ngrp; ++k) {
    const fint rr = gval[k - 1];
    if (rr < 1 || rr > a.RXNREC.nj || k + 1 > a.ACTPTR.n) continue;
    ++g;
    a.RXNREC(23, rr) = g;
    const fint first = gptr[k - 1] - 1, n = gptr[k] - gptr[k - 1];
    fint nu = 0;
    IUNIQL(n, cls + first, nu, work);
    IHSORTX(nu, work, order);
    fint p = a.ACTPTR(g);
    for (fint j = 0; j < nu && p <= a.ACTLST.n; ++j) a.ACTLST(p++) = work[order[j] - 1];
    a.ACTPTR(g + 1) = p;
  }
  // 6.
  *a.NACTPT = g + 1;
  // 7. Methods, parameter counts and running starts; a start past the last
  // column of the table is not stored.
  const fint ncls = *a.NACTCL < a.ACTTAB.nj ? *a.NACTCL : a.ACTTAB.nj;
  a.ACTTAB(3, 1) = 1;
  a.ACTTAB(4, 1) = 1;
  for (fint j = 1; j <= ncls; ++j) {
    if (a.ACTTAB(1, j) == 0) a.ACTTAB(1, j) = 1;
    const fint m = a.ACTTAB(1, j);
    if (m < 1 || m > 3) continue;
    a.ACTTAB(2, j) = m == 1 ? 1 : (m == 2 ? 3 : 2);
    if (j + 1 > a.ACTTAB.nj) continue;
    a.ACTTAB(3, j + 1) = a.ACTTAB(3, j) + 1;
    a.ACTTAB(4, j + 1) = a.ACTTAB(4, j) + a.ACTTAB(2, j);
  }
}

}  // namespace kinrx

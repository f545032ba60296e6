// Rate laws: the terms from which the kinetic rate block assembles its
// equations, one reaction or one component at a time.
//
// Modes of the mode letter: 'R' the value, 'J' the value and its partial
// derivatives, 'S' (where listed) the positions the value depends on, in
// the order in which 'J' returns the partials; any other letter does
// nothing.  The caller converts temperature, pressure and concentrations to
// the units of the kinetic data, scales the rates and applies the chain
// rule of those conversions; these routines know no units.  Smoothed
// powers take the threshold EPSPOW and the method of KINOPT word 15 (321
// standard, 322 advanced).  Nothing is allocated; the power terms of one
// call live in fixed tables sized from the store limits (an order list
// holds at most MAX_INTRXN_RCOEF entries, a reaction at most
// MAX_COMPONENTS distinct components).
//
// Lists out (positions, partials) are written from their first element.
// The routines that write lists return false when a list's view is too
// short (or, which the configuration's stores rule out, a reaction
// exceeds the tables): the count word then holds the length needed and no
// list entry is written past its view.  They return true otherwise, and
// for a letter that does nothing.
//
// A power with an exponent within 1e-12 of zero (an order entry of 0, a
// reverse exponent or a mole change that sums to zero) is the factor 1
// with the partial 0; its component stays in the position list, so the
// pattern does not depend on values.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/fconv.h"
#include "common/ftypes.h"
#include "common/limits.h"
#include "host/host.h"
#include "kinetics/extpow.h"

namespace kinrx {

// |exponent| below this is an exponent of zero.
constexpr freal RL_ZERO_EXPONENT = 1.0e-12;

// ---- rate constants and equilibrium constants: modes 'R' and 'J' ------------
// 'R' writes K only; 'J' K and the partials.  kinopt is read only by the
// temperature-power forms (word 15).

// K = exp(lna - 1000 e / t) (the host's exponential).
// dk/dt = 1000 e K / t^2, dk/dlna = K, dk/de = -1000 K / t.
void RLARR(char mode, const Vec<const fint>& kinopt, freal t, freal lna, freal e, freal& k, freal& dkdt, freal& dkdlna,
           freal& dkde);

// K = a exp(e (1 - tref / t)) (the host's exponential).
// dk/dt = e K tref / t^2, dk/dtref = -e K / t, dk/da = exp(..),
// dk/de = K (1 - tref / t).
void RLARRT(char mode, const Vec<const fint>& kinopt, freal t, freal tref, freal a, freal e, freal& k, freal& dkdt,
            freal& dkdtref, freal& dkda, freal& dkde);

// K = exp(lna - 1000 e / t) (t / 298)^n, the power a smoothed power.
void RLARRN(char mode, const Vec<const fint>& kinopt, freal t, freal lna, freal e, freal n, freal& k, freal& dkdt,
            freal& dkdlna, freal& dkde, freal& dkdn);

// K = a exp(e (1 - tref / t)) (t / tref)^n, the power a smoothed power.
void RLARRTN(char mode, const Vec<const fint>& kinopt, freal t, freal tref, freal a, freal e, freal n, freal& k,
             freal& dkdt, freal& dkdtref, freal& dkda, freal& dkde, freal& dkdn);

// KEQ = exp(0.01 pmul s), s = coef(1) + coef(2)/t + coef(3)/t^2 + coef(4)/t^3.
// 'J': dkdt, dkdp (by pmul) and dkdc(1..4) (by the coefficients).
void RLKEQ(char mode, freal t, freal pmul, const Vec<const freal>& coef, freal& keq, freal& dkdt, freal& dkdp,
           Vec<freal> dkdc);

// Equilibrium constant to the concentration basis.  basis 264: with dn the
// product minus the reactant coefficient sum of reaction irxn,
// KC = KEQ x^dn y^dn / 101.325^dn (smoothed standard powers); 'J' the
// partials by KEQ, x and y.  basis 265: KC = KEQ, partials 1, 0, 0.  Other
// codes: nothing.
void RLKEQC(char mode, fint basis, fint irxn, const Vec<const fint>& intpptr, const Vec<const freal>& intpcoef,
            const Vec<const fint>& intrptr, const Vec<const freal>& intrcoef, freal keq, freal x, freal y, freal& kc,
            freal& dkcdk, freal& dkcdx, freal& dkcdy);

// ---- rates, activity, net generation: modes 'S', 'J', 'R' ------------------

// Activity factor of reaction irxn: Y = X(1) times X(1 + class) over the
// reaction's activity list (ACTPTR/ACTLST at RXNREC word 23; 0 = none).
// 'R' writes Y; 'J' also DYDX(1..npos); 'S' and 'J' npos = 1 + classes,
// pos(1) = 1, pos(1 + m) = class + 1 (positions within X).  X is not read
// in 'S'.
bool RLPROD(char mode, fint irxn, const Mat<const fint>& rxnrec, const Vec<const fint>& actptr,
            const Vec<const fint>& actlst, const Vec<const freal>& x, freal& y, Vec<freal> dydx, fint& npos,
            Vec<fint> pos);

// Irreversible power-law rate R = rk * prod_j P_j over the order entries of
// irxn, P_j the smoothed odd power of c(ORDIDX(j)) with exponent ORDEXP(j).
// 'R' writes R; 'J' R, drdk and drdc(1..npos); 'S' and 'J' npos = the
// number of order entries and pos(j) = ORDIDX(j) in list order.  rk and c
// are not read in 'S'.
bool RLPOW(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal rk, const Vec<const freal>& c, freal& r,
           freal& drdk, Vec<freal> drdc, fint& npos, Vec<fint> pos);

// Reversible rate R = rk (F - yrev B / keq): F the forward product as in
// RLPOW, B the product over the reaction's distinct components g of the
// smoothed power of c(g) with exponent b_g = orders - reactant coefficients
// + product coefficients of g.  'R' writes R; 'J' R, drdk, drdkeq and
// drdc(1..npos) (forward and reverse partials summed per component);
// 'S' and 'J' npos = the distinct components and pos their numbers,
// ascending.  yrev, rk, keq and c are not read in 'S'.
bool RLREV(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& intrptr,
           const Vec<const fint>& intridx, const Vec<const freal>& intrcoef, const Vec<const fint>& intpptr,
           const Vec<const fint>& intpidx, const Vec<const freal>& intpcoef, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal yrev, freal rk, freal keq,
           const Vec<const freal>& c, freal& r, freal& drdk, freal& drdkeq, Vec<freal> drdc, fint& npos, Vec<fint> pos);

// Net generation of component icomp: G = sum over its product entries of
// coefficient * RATE(n) minus the same over its reactant entries (the
// by-species lists).  The coefficient is XC(trunc(stored)) for an extended
// reaction (RXNREC word 1 = 2; on the reactant side not for word 2 = 601),
// else the stored coefficient.  'R' writes G; 'J' G, dgdr(1..nr) (-coef for
// a reactant entry, +coef for a product, 0 for a reaction whose on/off word
// 15 is 2) and dgdx(1..nxc) (-RATE(n) or +RATE(n) for each entry that takes
// its coefficient from XC); 'S' and 'J' nr, rlist (reaction numbers,
// reactant entries first), nxc and xclist (coefficient-variable numbers) in
// the same traversal order.  xc and rate are not read in 'S'.
bool RLNETG(char mode, fint icomp, const Mat<const fint>& rxnrec, const Vec<const freal>& intrcoef,
            const Vec<const freal>& intpcoef, const Vec<const fint>& sprptr, const Vec<const fint>& sprrxn,
            const Vec<const fint>& sprpos, const Vec<const fint>& sppptr, const Vec<const fint>& spprxn,
            const Vec<const fint>& spppos, const Vec<const freal>& xc, const Vec<const freal>& rate, freal& g,
            Vec<freal> dgdr, fint& nr, Vec<fint> rlist, Vec<freal> dgdx, fint& nxc, Vec<fint> xclist);

// ---- the kernels ------------------------------------------------------------------
// The routines above check their views and call these; the kinetic rate
// block calls them directly, once per reaction or component, with the
// stores it reads taken once per pass.  Each formula exists only here, so
// the routines and the block compute the same numbers to the last bit.
namespace rl {

// The reaction temperature with the base of the temperature power: T/298,
// or T/TREF in the reference form.
struct Temp {
  freal t = 0.0, tref = 0.0, x = 0.0;
};
inline Temp temp(freal t, bool ref, freal tref) {
  Temp T;
  T.t = t;
  T.tref = tref;
  T.x = ref ? t / tref : t / 298.0;
  return T;
}

// The four forms of the rate constant.
enum class KForm { plain, power, ref, ref_power };  // RLARR, RLARRN, RLARRT, RLARRTN
inline KForm kform(bool ref, bool power) {
  return ref ? (power ? KForm::ref_power : KForm::ref) : (power ? KForm::power : KForm::plain);
}
// A rate constant with its partials (by T, TREF, the first parameter, E, N).
struct KVal {
  freal k = 0.0, dt = 0.0, dtref = 0.0, da = 0.0, de = 0.0, dn = 0.0;
};
template <bool Jac>
[[gnu::always_inline]] inline KVal rate_constant(KForm form, const Temp& T, freal p1, freal p2, freal n, bool adv,
                                                 freal eps) {
  KVal o;
  const freal t = T.t, tref = T.tref;
  switch (form) {
    case KForm::plain:
    case KForm::power: {
      const freal arg = p1 - 1000.0 * p2 / t;
      const freal ex = QVM_DEXP(&arg);
      if (form == KForm::plain) {
        o.k = ex;
        if constexpr (Jac) o.dt = 1000.0 * p2 * o.k / (t * t);
      } else if constexpr (!Jac) {
        o.k = ex * smooth_pow<false, false>(adv, T.x, n, eps).y;
      } else {
        const PowResult pw = smooth_pow<true, true>(adv, T.x, n, eps);
        o.k = ex * pw.y;
        o.dt = 1000.0 * p2 * o.k / (t * t) + ex * pw.dydx / 298.0;
        o.dn = ex * pw.dyda;
      }
      if constexpr (Jac) {
        o.da = o.k;
        o.de = -1000.0 * o.k / t;
      }
      break;
    }
    case KForm::ref: {
      const freal arg = p2 * (1.0 - tref / t);
      const freal ex = QVM_DEXP(&arg);
      o.k = p1 * ex;
      if constexpr (Jac) {
        o.dt = p2 * o.k * tref / (t * t);
        o.dtref = -p2 * o.k / t;
        o.da = ex;
        o.de = o.k * (1.0 - tref / t);
      }
      break;
    }
    case KForm::ref_power: {
      const freal ex = std::exp(p2 * (1.0 - tref / t));
      if constexpr (!Jac) {
        o.k = p1 * ex * smooth_pow<false, false>(adv, T.x, n, eps).y;
      } else {
        const PowResult pw = smooth_pow<true, true>(adv, T.x, n, eps);
        o.k = p1 * ex * pw.y;
        o.dt = p2 * o.k * tref / (t * t) + p1 * ex * pw.dydx / tref;
        o.dtref = -p2 * o.k / t - p1 * ex * pw.dydx * t / (tref * tref);
        o.da = ex * pw.y;
        o.de = o.k * (1.0 - tref / t);
        o.dn = p1 * ex * pw.dyda;
      }
      break;
    }
  }
  return o;
}

// An equilibrium constant with its partials (by T, the multiplier and the
// four coefficients).
struct KeqVal {
  freal keq = 0.0, dt = 0.0, dp = 0.0;
  freal dc[4] = {0.0, 0.0, 0.0, 0.0};
};
template <bool Jac>
[[gnu::always_inline]] inline KeqVal equilibrium_constant(freal t, freal pmul, const freal* c) {
  KeqVal o;
  const freal s = c[0] + c[1] / t + c[2] / (t * t) + c[3] / (t * t * t);
  const freal f = 0.01 * pmul;
  o.keq = std::exp(f * s);
  if constexpr (Jac) {
    freal tp = 1.0;
    for (int j = 0; j < 4; ++j) {
      o.dc[j] = f * o.keq / tp;
      tp *= t;
    }
    o.dt = -f * o.keq * (c[1] + 2.0 * c[2] / t + 3.0 * c[3] / (t * t)) / (t * t);
    o.dp = 0.01 * s * o.keq;
  }
  return o;
}

// Index checks of the kernels: i in lo..lo+n-1 (n >= 0) by one unsigned
// comparison, failing as a view's check fails.
inline void check_in(const char* what, fint i, fint lo, fint n) {
#if KINRX_BOUNDS_CHECK
  if (static_cast<std::uint64_t>(i) - static_cast<std::uint64_t>(lo) >= static_cast<std::uint64_t>(n)) [[unlikely]]
    bounds_fail(what, i, lo, lo + n - 1);
#else
  (void)what, (void)i, (void)lo, (void)n;
#endif
}

// One reaction's (or component's) entries of a store: n entries a[0..n-1]
// and, where the store has them, b[0..n-1].
template <class A, class B>
struct RunT {
  const A* a = nullptr;
  const B* b = nullptr;
  fint n = 0;
};
using Run = RunT<fint, freal>;  // component numbers and coefficients or orders

// A store of runs 1..nruns: PTR(i) .. PTR(i+1)-1 of the lists A and B (a run
// is empty where the second pointer is not past the first).  The pointer
// list is checked once for the whole range of runs, each run (its first
// and last entry) against the lists when it is taken; the entries are then
// read through pointers.
template <class A, class B>
struct RunList {
  const fint* ptr = nullptr;  // ptr[i - 1] = PTR(i)
  const A* a = nullptr;
  const B* b = nullptr;
  fint nruns = 0, nent = 0;  // runs; entries the lists hold
  // Run i, 1 <= i <= nruns (a loop over the runs; operator() checks i).
  RunT<A, B> at(fint i) const {
    RunT<A, B> r;
    const fint p0 = ptr[i - 1], d = ptr[i] - p0;
    if (d <= 0) return r;
    check_in("vector", p0, 1, nent);
    check_in("vector", p0 + d - 1, 1, nent);
    r.a = a + (p0 - 1);
    r.b = b + (p0 - 1);
    r.n = d;
    return r;
  }
  RunT<A, B> operator()(fint i) const {
    check_in("vector", i, 1, nruns);
    return at(i);
  }
};
// Runs 1..nruns of ptr over the lists a and b, both indexed from 1.
template <class A, class B>
inline RunList<A, B> runs(const Vec<const fint>& ptr, const Vec<const A>& a, const Vec<const B>& b, fint nruns) {
  RunList<A, B> l;
  if (nruns <= 0) return l;
  KINRX_CHECK_INDEX("vector", 1, ptr.lo, ptr.hi());
  KINRX_CHECK_INDEX("vector", nruns + 1, ptr.lo, ptr.hi());
  l.ptr = ptr.at(1);
  l.a = a.p;
  l.b = b.p;
  l.nent = a.n < b.n ? a.n : b.n;
  if (l.nent < 0) l.nent = 0;
  l.nruns = nruns;
  return l;
}
// Runs of one list only (b is a again).
inline RunList<fint, fint> index_runs(const Vec<const fint>& ptr, const Vec<const fint>& a, fint nruns) {
  return runs(ptr, a, a, nruns);
}
// The single run i (the routines of one reaction).
inline Run run_of(const Vec<const fint>& ptr, const Vec<const fint>& idx, const Vec<const freal>& val, fint i) {
  return runs(ptr, idx, val, i)(i);
}

// Concentration c(g) of a run's component.
inline freal conc_of(const freal* c, fint nc, fint g) {
  check_in("vector", g, 1, nc);
  return c[g - 1];
}

// Smoothed odd power of a concentration in a rate law; an exponent of zero
// is the factor 1.
template <bool Deriv>
inline PowResult order_pow(bool adv, freal c, freal a, freal eps) {
  if (a != 1.0 && std::fabs(a) < RL_ZERO_EXPONENT) return {1.0, 0.0, 0.0};
  return smooth_pow<Deriv, false>(adv, c, a, eps);
}

// d(j) := d(j) * prod_{i != j} v(i) for j = 0..n-1 (prefix and suffix
// products, so a zero factor is handled); returns prod v(i) in list order.
inline freal product_of_others(fint n, const freal* v, freal* d) {
  freal pre = 1.0;
  for (fint j = 0; j < n; ++j) {
    d[j] *= pre;
    pre *= v[j];
  }
  freal suf = 1.0;
  for (fint j = n - 1; j >= 0; --j) {
    d[j] *= suf;
    suf *= v[j];
  }
  return pre;
}

// Work tables of the power terms of one call.  Order terms: value and
// partial per order entry, with the merged component of each.  Reverse
// terms: per distinct component (merge order, then ascending), with the
// slot of each component (0 = not in the reaction) cleared again before
// a call returns.
struct Work {
  freal p[MAX_INTRXN_RCOEF];
  freal dp[MAX_INTRXN_RCOEF];
  fint om[MAX_INTRXN_RCOEF];
  fint comp[MAX_COMPONENTS];
  freal b[MAX_COMPONENTS];
  freal q[MAX_COMPONENTS];
  freal dq[MAX_COMPONENTS];
  fint ix[MAX_COMPONENTS];
  fint rank[MAX_COMPONENTS];
  fint slot[MAX_COMPONENTS + 1];
};
extern Work g_work;

// The order terms of a reaction: the forward product, and for Deriv the
// tables p/dp with dp(j) turned into the partial of the product by C(j).
template <bool Deriv>
[[gnu::always_inline]] inline freal forward_product(bool adv, freal eps, Run o, const freal* c, fint nc) {
  if constexpr (!Deriv) {
    freal f = 1.0;
    for (fint j = 0; j < o.n; ++j) f *= order_pow<false>(adv, conc_of(c, nc, o.a[j]), o.b[j], eps).y;
    return f;
  } else {
    Work& w = g_work;
    for (fint j = 0; j < o.n; ++j) {
      const PowResult pr = order_pow<true>(adv, conc_of(c, nc, o.a[j]), o.b[j], eps);
      w.p[j] = pr.y;
      w.dp[j] = pr.dydx;
    }
    return product_of_others(o.n, w.p, w.dp);
  }
}

// Irreversible power-law rate (RLPOW); mode 'S', 'J' or 'R', the arguments
// written as the routine writes them.
template <char Mode>
[[gnu::always_inline]] inline bool power_rate(bool adv, freal eps, Run ord, freal rk, const freal* c, fint nc, freal& r,
                                              freal& drdk, Vec<freal> drdc, fint& npos, Vec<fint> pos) {
  if constexpr (Mode == 'R') {
    r = rk * forward_product<false>(adv, eps, ord, c, nc);
    return true;
  } else {
    const fint no = ord.n;
    npos = no;
    if (no > pos.n || (Mode == 'J' && (no > drdc.n || no > MAX_INTRXN_RCOEF))) return false;
    fint* const ps = pos.at(pos.lo);
    for (fint j = 0; j < no; ++j) ps[j] = ord.a[j];
    if constexpr (Mode == 'J') {
      const freal f = forward_product<true>(adv, eps, ord, c, nc);
      r = rk * f;
      drdk = f;
      freal* const d = drdc.at(drdc.lo);
      for (fint j = 0; j < no; ++j) d[j] = rk * g_work.dp[j];
    }
    return true;
  }
}

// Reverse exponents of a reaction: its reactant entries with their
// coefficients negated, its product entries and its order entries, summed
// per component into g_work.comp/b in the order met (nd of them; for
// Slots, g_work.om(k) the merged index of order entry k).  A reaction of
// few entries is merged by a search of the components met so far, a long
// one through the slot table, which uses_slots then says must be cleared.
// False when a component lies outside the tables.
// A reaction of at most this many entries is merged by a search.
constexpr fint RL_FEW_ENTRIES = 24;
struct Merged {
  fint nd = 0;
  bool uses_slots = false;
  bool ok = true;
};
// Adds v to component g: few entries by a search of the components met
// so far (ending at comp[nd] = g, with b[nd] = 0, when g is new), a long
// reaction through the slot table.  Returns g's merged index.
template <bool Few>
[[gnu::always_inline]] inline fint merge_one(Work& w, fint& nd, fint g, freal v) {
  if constexpr (Few) {
    w.comp[nd] = g;
    w.b[nd] = 0.0;
    fint s = 0;
    while (w.comp[s] != g) ++s;
    w.b[s] += v;
    nd += s == nd;
    return s;
  } else {
    fint s = w.slot[g];
    if (s == 0) {
      s = ++nd;
      w.slot[g] = s;
      w.comp[s - 1] = g;
      w.b[s - 1] = 0.0;
    }
    w.b[s - 1] += v;
    return s - 1;
  }
}
template <bool Few, bool Slots>
[[gnu::always_inline]] inline bool merge_all(Work& w, fint& nd, Run re, Run pr, Run ord) {
  const auto outside = [](fint g) {
    return static_cast<std::uint64_t>(g) - 1 >= static_cast<std::uint64_t>(MAX_COMPONENTS);
  };
  for (fint k = 0; k < re.n; ++k) {
    if (outside(re.a[k])) return false;
    merge_one<Few>(w, nd, re.a[k], -re.b[k]);
  }
  for (fint k = 0; k < pr.n; ++k) {
    if (outside(pr.a[k])) return false;
    merge_one<Few>(w, nd, pr.a[k], pr.b[k]);
  }
  for (fint k = 0; k < ord.n; ++k) {
    if (outside(ord.a[k])) return false;
    const fint s = merge_one<Few>(w, nd, ord.a[k], ord.b[k]);
    if constexpr (Slots)
      if (k < MAX_INTRXN_RCOEF) w.om[k] = s;  // a longer list is refused where the slots are needed
  }
  return true;
}
// A filter of distinct component numbers: one bit per number modulo 64.
// add(g) is false when g lies outside the tables or its bit is already
// set, which a repeated component always does (and, rarely, two numbers
// 64 apart: the caller then takes its general way).
struct CompSet {
  std::uint64_t bits = 0;
  bool add(fint g) {
    if (static_cast<std::uint64_t>(g) - 1 >= static_cast<std::uint64_t>(MAX_COMPONENTS)) return false;
    const std::uint64_t bit = std::uint64_t{1} << (g & 63);
    if (bits & bit) return false;
    bits |= bit;
    return true;
  }
};

// Mass action with distinct components: the order entries are the
// reactant entries (components and values, in order), no component is
// listed twice and none is both a reactant and a product, every one inside
// the tables.  The merge then gives the reactants, each with the exponent
// -a + a = 0, followed by the products with their coefficients.  With
// Values the same pass forms what the merge would give as 'R' values: f
// the forward product and bp the reverse product, that of the products'
// powers (the reactants' factors being 1).
struct MassAction {
  bool ok = false;
  freal f = 1.0, bp = 1.0;
};
template <bool Values>
[[gnu::always_inline]] inline MassAction mass_action(Run re, Run pr, Run ord, bool adv = false, freal eps = 0.0,
                                                     const freal* c = nullptr, fint nc = 0) {
  MassAction m;
  if (ord.n != re.n) return m;
  CompSet seen;
  for (fint k = 0; k < re.n; ++k) {
    const fint g = re.a[k];
    if (ord.a[k] != g || !(ord.b[k] == re.b[k]) || !seen.add(g)) return m;
    if constexpr (Values) m.f *= order_pow<false>(adv, conc_of(c, nc, g), ord.b[k], eps).y;
  }
  for (fint k = 0; k < pr.n; ++k) {
    const fint g = pr.a[k];
    if (!seen.add(g)) return m;
    if constexpr (Values) m.bp *= order_pow<false>(adv, conc_of(c, nc, g), 0.0 + pr.b[k], eps).y;
  }
  m.ok = true;
  return m;
}

template <bool Slots>
[[gnu::always_inline]] inline Merged merge_exponents(Run re, Run pr, Run ord) {
  Merged m;
  m.uses_slots = re.n + pr.n + ord.n > RL_FEW_ENTRIES;
  fint nd = 0;
  if (!m.uses_slots && mass_action<false>(re, pr, ord).ok) {
    Work& w = g_work;
    for (fint k = 0; k < re.n; ++k) {
      w.comp[k] = re.a[k];
      w.b[k] = 0.0;
      if constexpr (Slots) w.om[k] = k;
    }
    for (fint k = 0; k < pr.n; ++k) {
      w.comp[re.n + k] = pr.a[k];
      w.b[re.n + k] = 0.0 + pr.b[k];
    }
    m.nd = re.n + pr.n;
    return m;
  }
  m.ok =
      m.uses_slots ? merge_all<false, Slots>(g_work, nd, re, pr, ord) : merge_all<true, Slots>(g_work, nd, re, pr, ord);
  m.nd = nd;
  return m;
}
inline void clear_slots(const Merged& m) {
  if (m.uses_slots)
    for (fint s = 0; s < m.nd; ++s) g_work.slot[g_work.comp[s]] = 0;
}

// Reversible rate (RLREV); mode 'S', 'J' or 'R', the arguments written as
// the routine writes them.
template <char Mode>
[[gnu::always_inline]] inline bool reversible_rate(bool adv, freal eps, Run re, Run pr, Run ord, freal yrev, freal rk,
                                                   freal keq, const freal* c, fint nc, freal& r, freal& drdk,
                                                   freal& drdkeq, Vec<freal> drdc, fint& npos, Vec<fint> pos) {
  constexpr bool R = Mode == 'R';
  Work& w = g_work;
  if constexpr (R) {
    if (re.n + pr.n + ord.n <= RL_FEW_ENTRIES) {
      const MassAction ma = mass_action<true>(re, pr, ord, adv, eps, c, nc);
      if (ma.ok) {
        r = rk * (ma.f - yrev * ma.bp / keq);
        return true;
      }
    }
  }
  const Merged mg = merge_exponents<!R>(re, pr, ord);
  const fint nd = mg.nd;
  const auto done = [&](bool result) {
    clear_slots(mg);
    return result;
  };
  if (!mg.ok) return done(false);
  if constexpr (R) {  // the products need no order
    const freal f = forward_product<false>(adv, eps, ord, c, nc);
    freal bp = 1.0;
    for (fint s = 0; s < nd; ++s) bp *= order_pow<false>(adv, conc_of(c, nc, w.comp[s]), w.b[s], eps).y;
    r = rk * (f - yrev * bp / keq);
    return done(true);
  } else {
    const fint no = ord.n;
    npos = nd;
    if (nd > pos.n || (Mode == 'J' && (nd > drdc.n || no > MAX_INTRXN_RCOEF))) return done(false);
    // Ascending component order (a reaction has few distinct components);
    // ix follows each entry to its place.
    w.ix[0] = 0;
    for (fint s = 1; s < nd; ++s) {
      const fint g = w.comp[s];
      const freal bg = w.b[s];
      fint t = s;
      for (; t > 0 && w.comp[t - 1] > g; --t) {
        w.comp[t] = w.comp[t - 1];
        w.b[t] = w.b[t - 1];
        w.ix[t] = w.ix[t - 1];
      }
      w.comp[t] = g;
      w.b[t] = bg;
      w.ix[t] = s;
    }
    fint* const ps = pos.at(pos.lo);
    for (fint s = 0; s < nd; ++s) {
      w.rank[w.ix[s]] = s;
      ps[s] = w.comp[s];
    }
    if constexpr (Mode == 'J') {
      const freal f = forward_product<true>(adv, eps, ord, c, nc);
      freal* const d = drdc.at(drdc.lo);
      for (fint s = 0; s < nd; ++s) {
        const PowResult q = order_pow<true>(adv, conc_of(c, nc, w.comp[s]), w.b[s], eps);
        w.q[s] = q.y;
        w.dq[s] = q.dydx;
        d[s] = 0.0;
      }
      const freal bp = product_of_others(nd, w.q, w.dq);
      r = rk * (f - yrev * bp / keq);
      drdk = f - yrev * bp / keq;
      drdkeq = rk * yrev * bp / (keq * keq);
      for (fint j = 0; j < no; ++j) d[w.rank[w.om[j]]] += rk * w.dp[j];
      const freal rev = -(rk * yrev / keq);
      for (fint s = 0; s < nd; ++s) d[s] += rev * w.dq[s];
    }
    return done(true);
  }
}

// The activity lists: run a of ACTPTR/ACTLST is the list of a reaction
// whose RXNREC word 23 is a (0: none).
using ActRuns = RunList<fint, fint>;
using ActRun = RunT<fint, fint>;
inline ActRuns activity_runs(const Vec<const fint>& actptr, const Vec<const fint>& actlst) {
  return index_runs(actptr, actlst, actptr.n - 1);
}
inline ActRun activity_run(const ActRuns& l, fint a) { return a > 0 ? l(a) : ActRun{}; }

// Activity factor (RLPROD) over the run of the reaction's activity list
// (component numbers: the classes); mode 'S', 'J' or 'R'.
template <char Mode>
[[gnu::always_inline]] inline bool activity_factor(ActRun act, const freal* x, fint nx, freal& y, Vec<freal> dydx,
                                                   fint& npos, Vec<fint> pos) {
  const fint nm = act.n;
  const auto xa = [&](fint m) { return conc_of(x, nx, 1 + act.a[m]); };
  if constexpr (Mode == 'R') {
    freal v = conc_of(x, nx, 1);
    for (fint m = 0; m < nm; ++m) v *= xa(m);
    y = v;
    return true;
  } else {
    npos = 1 + nm;
    if (npos > pos.n || (Mode == 'J' && npos > dydx.n)) return false;
    fint* const ps = pos.at(pos.lo);
    ps[0] = 1;
    for (fint m = 0; m < nm; ++m) ps[1 + m] = act.a[m] + 1;
    if constexpr (Mode == 'J') {
      // Prefix products into DYDX(1 + m), then the suffix products.
      freal* const d = dydx.at(dydx.lo);
      freal pre = conc_of(x, nx, 1);
      for (fint m = 0; m < nm; ++m) {
        d[1 + m] = pre;
        pre *= xa(m);
      }
      y = pre;
      freal suf = 1.0;
      for (fint m = nm - 1; m >= 0; --m) {
        d[1 + m] *= suf;
        suf *= xa(m);
      }
      d[0] = suf;
    }
    return true;
  }
}
// The stores net generation reads: the by-species lists (reaction numbers
// and coefficient positions per component), the coefficient stores and
// words 1, 2 and 15 of the reaction records.
struct NetStore {
  RunList<fint, fint> react, prod;
  const freal* rcoef = nullptr;
  const freal* pcoef = nullptr;
  fint nrcoef = 0, npcoef = 0;
  const fint* rec1 = nullptr;  // word 1 of reaction n at rec1 + (n - jlo) * recw
  fint recw = 0, jlo = 1, nrec = 0;
  // Set by a caller that knows every rate's reaction is neither extended
  // nor left out of net generation: the records need not be read.
  bool plain = false;
};
inline NetStore net_store(const Mat<const fint>& rxnrec, const Vec<const freal>& intrcoef,
                          const Vec<const freal>& intpcoef, const Vec<const fint>& sprptr,
                          const Vec<const fint>& sprrxn, const Vec<const fint>& sprpos, const Vec<const fint>& sppptr,
                          const Vec<const fint>& spprxn, const Vec<const fint>& spppos, fint ncomp) {
  NetStore st;
  st.react = runs(sprptr, sprrxn, sprpos, ncomp);
  st.prod = runs(sppptr, spprxn, spppos, ncomp);
  st.rcoef = intrcoef.p;
  st.nrcoef = intrcoef.n > 0 ? intrcoef.n : 0;
  st.pcoef = intpcoef.p;
  st.npcoef = intpcoef.n > 0 ? intpcoef.n : 0;
  KINRX_CHECK_INDEX("matrix row", 1, rxnrec.ilo, rxnrec.ilo + rxnrec.ni - 1);
  KINRX_CHECK_INDEX("matrix row", 15, rxnrec.ilo, rxnrec.ilo + rxnrec.ni - 1);
  st.rec1 = rxnrec.p + (1 - rxnrec.ilo);
  st.recw = rxnrec.ni;
  st.jlo = rxnrec.jlo;
  st.nrec = rxnrec.nj > 0 ? rxnrec.nj : 0;
  return st;
}

// Net generation of component icomp (RLNETG); mode 'S', 'J' or 'R'.  xc
// (nxcv values) and rate (nrate values) are indexed from 1; the lists are
// written as the routine writes them.
template <char Mode>
[[gnu::always_inline]] inline bool net_generation(const NetStore& st, fint icomp, const freal* xc, fint nxcv,
                                                  const freal* rate, fint nrate, freal& g, Vec<freal> dgdr, fint& nr,
                                                  Vec<fint> rlist, Vec<freal> dgdx, fint& nxc, Vec<fint> xclist) {
  constexpr bool val = Mode != 'S';
  constexpr bool lists = Mode != 'R';
  constexpr bool jac = Mode == 'J';
  const RunT<fint, fint> sides[2] = {st.react(icomp), st.prod(icomp)};
  if constexpr (lists) {
    nr = sides[0].n + sides[1].n;
    if (nr > rlist.n || (jac && nr > dgdr.n)) return false;
  }
  const fint xcap = jac ? (xclist.n < dgdx.n ? xclist.n : dgdx.n) : xclist.n;
  freal gr = 0.0, gp = 0.0;
  fint k = 0, m = 0;
  // The reactant entries (subtracted), then the product entries.
  for (int side = 0; side < 2; ++side) {
    const bool prod = side == 1;
    const RunT<fint, fint> run = sides[side];
    const freal* const stored = prod ? st.pcoef : st.rcoef;
    const fint nstored = prod ? st.npcoef : st.nrcoef;
    freal acc = 0.0;
    if (st.plain) {  // every coefficient the stored one, every partial by a rate the coefficient
      // (The lists hold nr entries: checked above.)
      fint* const rls = lists ? rlist.at(rlist.lo) + k : nullptr;
      freal* const dr = jac ? dgdr.at(dgdr.lo) + k : nullptr;
      for (fint j = 0; j < run.n; ++j) {
        const fint n = run.a[j];
        const fint p = run.b[j];
        if constexpr (lists) rls[j] = n;
        if constexpr (val) {
          check_in("vector", n, 1, nrate);
          check_in("vector", p, 1, nstored);
          const freal coef = stored[p - 1];
          acc += coef * rate[n - 1];
          if constexpr (jac) dr[j] = prod ? coef : -coef;
        }
      }
      k += run.n;
      (prod ? gp : gr) = acc;
      continue;
    }
    for (fint j = 0; j < run.n; ++j) {
      const fint n = run.a[j];
      const fint p = run.b[j];
      check_in("matrix column", n, st.jlo, st.nrec);
      if (val) check_in("vector", n, 1, nrate);
      const fint* const rec = st.rec1 + (n - st.jlo) * st.recw;
      const bool fromxc = rec[0] == 2 && (prod || rec[1] != 601);
      fint xi = 0;
      if (fromxc) {
        check_in("vector", p, 1, nstored);
        xi = fint_trunc(stored[p - 1]);
      }
      if constexpr (lists) {
        rlist(++k) = n;
        if (fromxc) {
          if (m < xcap) xclist(m + 1) = xi;
          ++m;
        }
      }
      if constexpr (val) {
        freal coef;
        if (fromxc) {
          check_in("vector", xi, 1, nxcv);
          coef = xc[xi - 1];
        } else {
          check_in("vector", p, 1, nstored);
          coef = stored[p - 1];
        }
        const freal rt = rate[n - 1];
        acc += coef * rt;
        if constexpr (jac) {
          dgdr(k) = rec[14] == 2 ? 0.0 : (prod ? coef : -coef);
          if (fromxc && m <= xcap) dgdx(m) = prod ? rt : -rt;
        }
      }
    }
    (prod ? gp : gr) = acc;
  }
  if constexpr (val) g = gp - gr;
  if constexpr (lists) {
    nxc = m;
    if (m > xcap) return false;
  }
  return true;
}

}  // namespace rl

}  // namespace kinrx

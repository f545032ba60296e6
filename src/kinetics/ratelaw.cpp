// Rate laws (see ratelaw.h).
#include "kinetics/ratelaw.h"

#include <cmath>

#include "common/fconv.h"
#include "common/limits.h"
#include "common/shared_state.h"
#include "host/host.h"
#include "kinetics/basis.h"
#include "kinetics/extpow.h"

namespace kinrx {

namespace {

// Work tables of the power terms of one call (nothing is kept from one
// call to the next).  Order terms: value and derivative per order entry.
// Reverse terms: per distinct component in ascending order, with the slot
// of each component (0 = not in the reaction) cleared again before return.
struct RateLawWork {
  freal p[MAX_INTRXN_RCOEF];
  freal dp[MAX_INTRXN_RCOEF];
  fint comp[MAX_COMPONENTS];
  freal b[MAX_COMPONENTS];
  freal q[MAX_COMPONENTS];
  freal dq[MAX_COMPONENTS];
  fint slot[MAX_COMPONENTS + 1];
};
RateLawWork g_work;

bool advanced_pow(Vec<const fint> kinopt) { return kinopt(15) == POW_ADVANCED; }

// Smoothed odd power of a concentration in a rate law; an exponent of zero
// is the factor 1.
template <bool Deriv>
inline PowResult order_pow(bool adv, freal c, freal a) {
  if (std::fabs(a) < RL_ZERO_EXPONENT) return {1.0, 0.0, 0.0};
  return smooth_pow<Deriv, false>(adv, c, a, EPSPOW);
}

// d(j) := d(j) * prod_{i != j} v(i) for j = 0..n-1 (prefix and suffix
// products, so a zero factor is handled); returns prod v(i) in list order.
freal product_of_others(fint n, const freal* v, freal* d) {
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

inline fint span(const Vec<const fint>& ptr, fint i) {
  const fint d = ptr(i + 1) - ptr(i);
  return d > 0 ? d : 0;
}

// The order terms of reaction irxn: forward product, and for Deriv the
// table p/dp with dp(j) turned into the partial of the product by C(j).
template <bool Deriv>
inline freal forward_product(bool adv, fint o0, fint no, const Vec<const fint>& ordidx, const Vec<const freal>& ordexp,
                             const Vec<const freal>& c) {
  if constexpr (!Deriv) {
    freal f = 1.0;
    for (fint j = 0; j < no; ++j) f *= order_pow<false>(adv, c(ordidx(o0 + j)), ordexp(o0 + j)).y;
    return f;
  } else {
    RateLawWork& w = g_work;
    for (fint j = 0; j < no; ++j) {
      const PowResult pr = order_pow<true>(adv, c(ordidx(o0 + j)), ordexp(o0 + j));
      w.p[j] = pr.y;
      w.dp[j] = pr.dydx;
    }
    return product_of_others(no, w.p, w.dp);
  }
}

bool is_mode(char mode) { return mode == 'R' || mode == 'J' || mode == 'S'; }

// exp(lna - 1000 e / t) by the host's exponential.
freal arrhenius(freal t, freal lna, freal e) {
  const freal arg = lna - 1000.0 * e / t;
  return QVM_DEXP(&arg);
}

}  // namespace

// ---- rate constants -------------------------------------------------------------

void RLARR(char mode, const Vec<const fint>& /*kinopt: not read*/, freal t, freal lna, freal e, freal& k, freal& dkdt,
           freal& dkdlna, freal& dkde) {
  if (mode != 'R' && mode != 'J') return;
  k = arrhenius(t, lna, e);
  if (mode != 'J') return;
  dkdt = 1000.0 * e * k / (t * t);
  dkdlna = k;
  dkde = -1000.0 * k / t;
}

void RLARRT(char mode, const Vec<const fint>& /*kinopt: not read*/, freal t, freal tref, freal a, freal e, freal& k,
            freal& dkdt, freal& dkdtref, freal& dkda, freal& dkde) {
  if (mode != 'R' && mode != 'J') return;
  const freal arg = e * (1.0 - tref / t);
  const freal ex = QVM_DEXP(&arg);
  k = a * ex;
  if (mode != 'J') return;
  dkdt = e * k * tref / (t * t);
  dkdtref = -e * k / t;
  dkda = ex;
  dkde = k * (1.0 - tref / t);
}

void RLARRN(char mode, const Vec<const fint>& kinopt, freal t, freal lna, freal e, freal n, freal& k, freal& dkdt,
            freal& dkdlna, freal& dkde, freal& dkdn) {
  if (mode != 'R' && mode != 'J') return;
  const bool adv = advanced_pow(kinopt);
  const freal ex = arrhenius(t, lna, e);
  if (mode != 'J') {
    k = ex * smooth_pow<false, false>(adv, t / 298.0, n, EPSPOW).y;
    return;
  }
  const PowResult pw = smooth_pow<true, true>(adv, t / 298.0, n, EPSPOW);
  k = ex * pw.y;
  dkdt = 1000.0 * e * k / (t * t) + ex * pw.dydx / 298.0;
  dkdlna = k;
  dkde = -1000.0 * k / t;
  dkdn = ex * pw.dyda;
}

void RLARRTN(char mode, const Vec<const fint>& kinopt, freal t, freal tref, freal a, freal e, freal n, freal& k,
             freal& dkdt, freal& dkdtref, freal& dkda, freal& dkde, freal& dkdn) {
  if (mode != 'R' && mode != 'J') return;
  const bool adv = advanced_pow(kinopt);
  const freal ex = std::exp(e * (1.0 - tref / t));
  if (mode != 'J') {
    k = a * ex * smooth_pow<false, false>(adv, t / tref, n, EPSPOW).y;
    return;
  }
  const PowResult pw = smooth_pow<true, true>(adv, t / tref, n, EPSPOW);
  k = a * ex * pw.y;
  dkdt = e * k * tref / (t * t) + a * ex * pw.dydx / tref;
  dkdtref = -e * k / t - a * ex * pw.dydx * t / (tref * tref);
  dkda = ex * pw.y;
  dkde = k * (1.0 - tref / t);
  dkdn = a * ex * pw.dyda;
}

void RLKEQ(char mode, freal t, freal pmul, const Vec<const freal>& coef, freal& keq, freal& dkdt, freal& dkdp,
           Vec<freal> dkdc) {
  if (mode != 'R' && mode != 'J') return;
  const freal s = coef(1) + coef(2) / t + coef(3) / (t * t) + coef(4) / (t * t * t);
  const freal f = 0.01 * pmul;
  keq = std::exp(f * s);
  if (mode != 'J') return;
  freal tp = 1.0;
  for (fint j = 1; j <= 4; ++j) {
    dkdc(j) = f * keq / tp;
    tp *= t;
  }
  dkdt = -f * keq * (coef(2) + 2.0 * coef(3) / t + 3.0 * coef(4) / (t * t)) / (t * t);
  dkdp = 0.01 * s * keq;
}

void RLKEQC(char mode, fint basis, fint irxn, const Vec<const fint>& intpptr, const Vec<const freal>& intpcoef,
            const Vec<const fint>& intrptr, const Vec<const freal>& intrcoef, freal keq, freal x, freal y, freal& kc,
            freal& dkcdk, freal& dkcdx, freal& dkcdy) {
  const bool jac = mode == 'J';
  if (mode != 'R' && !jac) return;
  if (basis == BASIS_PRESSURE) {
    kc = keq;
    if (jac) {
      dkcdk = 1.0;
      dkcdx = 0.0;
      dkcdy = 0.0;
    }
    return;
  }
  if (basis != BASIS_MCONC) return;
  freal dn = 0.0;
  for (fint k = intpptr(irxn); k < intpptr(irxn + 1); ++k) dn += intpcoef(k);
  freal sr = 0.0;
  for (fint k = intrptr(irxn); k < intrptr(irxn + 1); ++k) sr += intrcoef(k);
  dn -= sr;
  const bool zero = std::fabs(dn) < RL_ZERO_EXPONENT;
  const freal ref = zero ? 1.0 : std::pow(101.325, dn);
  const PowResult px = order_pow<true>(false, x, dn);
  const PowResult py = order_pow<true>(false, y, dn);
  kc = keq * px.y * py.y / ref;
  if (!jac) return;
  dkcdk = px.y * py.y / ref;
  dkcdx = keq * px.dydx * py.y / ref;
  dkcdy = keq * px.y * py.dydx / ref;
}

// ---- rates, activity, net generation ------------------------------------------

bool RLPROD(char mode, fint irxn, const Mat<const fint>& rxnrec, const Vec<const fint>& actptr,
            const Vec<const fint>& actlst, const Vec<const freal>& x, freal& y, Vec<freal> dydx, fint& npos,
            Vec<fint> pos) {
  if (!is_mode(mode)) return true;
  const fint a = rxnrec(23, irxn);
  const fint m0 = a > 0 ? actptr(a) : 1;
  const fint nm = a > 0 ? span(actptr, a) : 0;
  if (mode == 'R') {
    freal v = x(1);
    for (fint m = 0; m < nm; ++m) v *= x(1 + actlst(m0 + m));
    y = v;
    return true;
  }
  npos = 1 + nm;
  if (npos > pos.n || (mode == 'J' && npos > dydx.n)) return false;
  pos(1) = 1;
  for (fint m = 0; m < nm; ++m) pos(2 + m) = actlst(m0 + m) + 1;
  if (mode == 'S') return true;
  // Prefix products into DYDX(1 + m), then the suffix products.
  freal pre = x(1);
  for (fint m = 0; m < nm; ++m) {
    dydx(2 + m) = pre;
    pre *= x(1 + actlst(m0 + m));
  }
  y = pre;
  freal suf = 1.0;
  for (fint m = nm - 1; m >= 0; --m) {
    dydx(2 + m) *= suf;
    suf *= x(1 + actlst(m0 + m));
  }
  dydx(1) = suf;
  return true;
}

bool RLPOW(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal rk, const Vec<const freal>& c, freal& r,
           freal& drdk, Vec<freal> drdc, fint& npos, Vec<fint> pos) {
  if (!is_mode(mode)) return true;
  const fint o0 = ordptr(irxn);
  const fint no = span(ordptr, irxn);
  if (mode == 'R') {
    r = rk * forward_product<false>(advanced_pow(kinopt), o0, no, ordidx, ordexp, c);
    return true;
  }
  npos = no;
  if (no > pos.n || (mode == 'J' && (no > drdc.n || no > MAX_INTRXN_RCOEF))) return false;
  for (fint j = 0; j < no; ++j) pos(1 + j) = ordidx(o0 + j);
  if (mode == 'S') return true;
  const freal f = forward_product<true>(advanced_pow(kinopt), o0, no, ordidx, ordexp, c);
  r = rk * f;
  drdk = f;
  for (fint j = 0; j < no; ++j) drdc(1 + j) = rk * g_work.dp[j];
  return true;
}

bool RLREV(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& intrptr,
           const Vec<const fint>& intridx, const Vec<const freal>& intrcoef, const Vec<const fint>& intpptr,
           const Vec<const fint>& intpidx, const Vec<const freal>& intpcoef, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal yrev, freal rk, freal keq,
           const Vec<const freal>& c, freal& r, freal& drdk, freal& drdkeq, Vec<freal> drdc, fint& npos,
           Vec<fint> pos) {
  if (!is_mode(mode)) return true;
  RateLawWork& w = g_work;
  const fint r0 = intrptr(irxn), nrc = span(intrptr, irxn);
  const fint p0 = intpptr(irxn), npc = span(intpptr, irxn);
  const fint o0 = ordptr(irxn), no = span(ordptr, irxn);

  // Reverse exponents: the reactant entries with their coefficients
  // negated, the product entries and the order entries, summed per
  // component (w.slot indexes w.comp/w.b while the call runs).
  fint nd = 0;
  bool ok = true;
  // A reaction of few entries is merged by a search of the components met
  // so far; a long one through the slot table.
  const bool few = nrc + npc + no <= 24;
  const auto add = [&](fint g, freal v) {
    if (g < 1 || g > MAX_COMPONENTS) {
      ok = false;
      return;
    }
    if (few) {
      for (fint s = 0; s < nd; ++s)
        if (w.comp[s] == g) {
          w.b[s] += v;
          return;
        }
      w.comp[nd] = g;
      w.b[nd++] = v;
      return;
    }
    fint s = w.slot[g];
    if (s == 0) {
      s = ++nd;
      w.slot[g] = s;
      w.comp[s - 1] = g;
      w.b[s - 1] = 0.0;
    }
    w.b[s - 1] += v;
  };
  for (fint k = 0; k < nrc && ok; ++k) add(intridx(r0 + k), -intrcoef(r0 + k));
  for (fint k = 0; k < npc && ok; ++k) add(intpidx(p0 + k), intpcoef(p0 + k));
  for (fint k = 0; k < no && ok; ++k) add(ordidx(o0 + k), ordexp(o0 + k));
  const auto done = [&](bool result) {
    if (!few || mode != 'R')
      for (fint s = 0; s < nd; ++s) w.slot[w.comp[s]] = 0;
    return result;
  };
  if (!ok) return done(false);
  const bool adv = advanced_pow(kinopt);
  if (mode == 'R') {  // the products need no order
    const freal f = forward_product<false>(adv, o0, no, ordidx, ordexp, c);
    freal bp = 1.0;
    for (fint s = 0; s < nd; ++s) bp *= order_pow<false>(adv, c(w.comp[s]), w.b[s]).y;
    r = rk * (f - yrev * bp / keq);
    return done(true);
  }
  // Ascending component order (a reaction has few distinct components).
  for (fint s = 1; s < nd; ++s) {
    const fint g = w.comp[s];
    const freal bg = w.b[s];
    fint t = s;
    for (; t > 0 && w.comp[t - 1] > g; --t) {
      w.comp[t] = w.comp[t - 1];
      w.b[t] = w.b[t - 1];
    }
    w.comp[t] = g;
    w.b[t] = bg;
  }
  for (fint s = 0; s < nd; ++s) w.slot[w.comp[s]] = s + 1;

  npos = nd;
  if (nd > pos.n || (mode == 'J' && (nd > drdc.n || no > MAX_INTRXN_RCOEF))) return done(false);
  for (fint s = 0; s < nd; ++s) pos(1 + s) = w.comp[s];
  if (mode == 'S') return done(true);

  const freal f = forward_product<true>(adv, o0, no, ordidx, ordexp, c);
  for (fint s = 0; s < nd; ++s) {
    const PowResult pr = order_pow<true>(adv, c(w.comp[s]), w.b[s]);
    w.q[s] = pr.y;
    w.dq[s] = pr.dydx;
  }
  const freal bp = product_of_others(nd, w.q, w.dq);
  r = rk * (f - yrev * bp / keq);
  drdk = f - yrev * bp / keq;
  drdkeq = rk * yrev * bp / (keq * keq);
  for (fint s = 1; s <= nd; ++s) drdc(s) = 0.0;
  for (fint j = 0; j < no; ++j) drdc(w.slot[ordidx(o0 + j)]) += rk * w.dp[j];
  const freal rev = -(rk * yrev / keq);
  for (fint s = 0; s < nd; ++s) drdc(1 + s) += rev * w.dq[s];
  return done(true);
}

bool RLNETG(char mode, fint icomp, const Mat<const fint>& rxnrec, const Vec<const freal>& intrcoef,
            const Vec<const freal>& intpcoef, const Vec<const fint>& sprptr, const Vec<const fint>& sprrxn,
            const Vec<const fint>& sprpos, const Vec<const fint>& sppptr, const Vec<const fint>& spprxn,
            const Vec<const fint>& spppos, const Vec<const freal>& xc, const Vec<const freal>& rate, freal& g,
            Vec<freal> dgdr, fint& nr, Vec<fint> rlist, Vec<freal> dgdx, fint& nxc, Vec<fint> xclist) {
  if (!is_mode(mode)) return true;
  const bool val = mode != 'S';
  const bool lists = mode != 'R';
  const bool jac = mode == 'J';
  const fint a0 = sprptr(icomp), na = span(sprptr, icomp);
  const fint b0 = sppptr(icomp), nb = span(sppptr, icomp);
  if (lists) {
    nr = na + nb;
    if (nr > rlist.n || (jac && nr > dgdr.n)) return false;
  }
  const fint xcap = jac ? (xclist.n < dgdx.n ? xclist.n : dgdx.n) : xclist.n;
  freal gr = 0.0, gp = 0.0;
  fint k = 0, m = 0;
  // sign -1: the reactant entries, then +1: the product entries.
  for (int side = 0; side < 2; ++side) {
    const bool prod = side == 1;
    const fint j0 = prod ? b0 : a0;
    const fint nj = prod ? nb : na;
    Vec<const fint> rxn = prod ? spprxn : sprrxn;
    Vec<const fint> cpos = prod ? spppos : sprpos;
    Vec<const freal> stored = prod ? intpcoef : intrcoef;
    for (fint j = 0; j < nj; ++j) {
      const fint n = rxn(j0 + j);
      const fint p = cpos(j0 + j);
      const bool fromxc = rxnrec(1, n) == 2 && (prod || rxnrec(2, n) != 601);
      const fint xi = fromxc ? fint_trunc(stored(p)) : 0;
      if (lists) {
        rlist(++k) = n;
        if (fromxc) {
          if (m < xcap) xclist(m + 1) = xi;
          ++m;
        }
      }
      if (!val) continue;
      const freal coef = fromxc ? xc(xi) : stored(p);
      const freal rt = rate(n);
      if (prod)
        gp += coef * rt;
      else
        gr += coef * rt;
      if (jac) {
        dgdr(k) = rxnrec(15, n) == 2 ? 0.0 : (prod ? coef : -coef);
        if (fromxc && m <= xcap) dgdx(m) = prod ? rt : -rt;
      }
    }
  }
  if (val) g = gp - gr;
  if (lists) {
    nxc = m;
    if (m > xcap) return false;
  }
  return true;
}

}  // namespace kinrx

// The value passes of the kinetic rate block (see kinblock.h): one
// evaluation sequence for start values ('I'), Jacobian values ('J') and
// residuals ('R').
//
// Real work: the local vector V (KOFF(27) - 1 words), in 'J' the full value
// list W (SGRPW words), the rates that net generation uses (NRXN), then the
// work of the user-kinetics routines.  Each computed quantity is, by mode:
//   'I'  stored into V;
//   'R'  a variable: the residual computed - V(position) appended to F;
//        substituted: stored into V for the later steps;
//   'J'  -1 for a variable's diagonal, then its partials, appended to W in
//        the order of the structure pass; substituted: also stored into V.
#include <algorithm>
#include <cstring>
#include <cstdint>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/shared_state.h"
#include "kinetics/basis.h"
#include "kinetics/extpow.h"
#include "kinetics/kinblock_detail.h"
#include "kinetics/kinstate.h"
#include "kinetics/ratelaw.h"
#include "kinetics/spcomb.h"
#include "kinetics/ukcall.h"

namespace kinrx {

namespace {

using namespace kinblk;

constexpr fint TERM_MAX = MAX_INTRXN_RCOEF + MAX_INTRXN_PCOEF;

// Partials and lists of one rate-law term (nothing outlives a call).
struct ValWork {
  freal d1[TERM_MAX];
  freal d2[TERM_MAX];
  fint p1[TERM_MAX];
  fint p2[TERM_MAX];
};
ValWork g_val;

// The concentration of one component in the rate basis with its partials
// by the component value, F, P, the molar density and the mean molecular
// weight, all in the host's units.  The conversions are handed values such
// that c = x C' and p = x P' for every stream basis, x the mole fraction:
// a molar concentration (264) converted as C is, a partial pressure (265)
// as P is.
struct Conc {
  freal c = 0.0, dv = 0.0, df = 0.0, dp = 0.0, dc = 0.0, dm = 0.0;
};
template <bool Jac>
inline Conc concentration(fint kind, fint basis, freal mw, freal v, freal f, freal p, freal cm, freal mwmix,
                          Vec<const freal> kr) {
  constexpr char mode = Jac ? 'J' : 'R';
  Conc o;
  freal av = 0.0, af = 0.0, ap = 0.0, ac = 0.0, am = 0.0;
  const freal cp = kr(2) * cm;
  if (kind == KIN_CONC_MOLAR) {
    const freal s = basis == BASIS_MCONC ? kr(2) : 1.0;
    RLCMC(mode, basis, mw, s * v, f, p, cp, mwmix, o.c, av, af, ap, ac, am);
    if (Jac) {
      o.dv = av * s;
      o.df = af;
      o.dp = ap;
      o.dc = ac * kr(2);
      o.dm = am;
    }
  } else if (kind == KIN_CONC_PRESSURE) {
    const freal pp = kr(1) * p + kr(6);
    freal s = 1.0, dsdp = 0.0;
    if (basis == BASIS_MCONC) {
      s = kr(2);
    } else if (basis == BASIS_PRESSURE) {
      s = pp / p;
      dsdp = -kr(6) / (p * p);
    }
    RLCPP(mode, basis, mw, s * v, f, pp, cp, mwmix, o.c, av, af, ap, ac, am);
    if (Jac) {
      o.dv = av * s;
      o.df = af;
      o.dp = ap * kr(1) + av * v * dsdp;
      o.dc = ac * kr(2);
      o.dm = am;
    }
  }
  return o;
}

// A run of real work indexed from 1, unchecked: the passes index it only
// with positions of the layout and counts they have checked.
struct One {
  freal* p = nullptr;
  freal& operator[](fint i) const { return p[i - 1]; }
  freal* at(fint i) const { return p + (i - 1); }
};

struct Pass {
  const KinNet& m;
  Layout L;
  One V;  // the local vector
  // 'J': the value list (room for the structure pass's own entries);
  // 'R': the residuals.
  One W;
  fint nw = 0, wcap = 0;
  Vec<freal> f;
  fint nf = 0;
  One rng;              // rates for net generation
  fint* iw = nullptr;   // user-kinetics integer work
  freal* rw = nullptr;  // user-kinetics real work
  fint uklen_max = -1;  // the longest user-rate argument list, found at the first user reaction
  fint lustd = 6, luerr = 6;
  fint* nerr = nullptr;

  explicit Pass(const KinNet& net) : m(net) {}
};

template <char Mode>
struct Eval {
  static constexpr bool J = Mode == 'J';
  static constexpr bool R = Mode == 'R';
  static constexpr char law = J ? 'J' : 'R';
  Pass& s;
  // The output cursors, handed back to the pass at the end of run(): 'J'
  // the values appended to W (written while they fit its room), 'R' the
  // residuals appended to F.
  freal* const wv;
  const fint wcap;
  fint nw = 0;
  freal* const fv;
  const fint fcap;
  fint nf = 0;
  const One V;  // the local vector

  explicit Eval(Pass& p) : s(p), wv(p.W.p), wcap(p.wcap), fv(p.f.p), fcap(p.f.n), V(p.V) {}

  void w(freal v) {
    if (nw < wcap) wv[nw] = v;
    ++nw;
  }
  // The computed value of position p.
  void put(fint p, bool variable, freal v) {
    if (Mode == 'I' || !variable) {
      V[p] = v;
    } else if (R) {
      if (nf < fcap) fv[nf] = v - V[p];
      ++nf;
    }
  }
  void diag(bool variable) {
    if (J && variable) w(-1.0);
  }

  void run() {
    const KinNet& m = s.m;
    const Layout& L = s.L;
    const Vec<const freal> kr = m.kinrpar;
    // 3. Concentrations.
    {
      const bool var = conc_var(m);
      const fint kind = m.kinopt(14), basis = m.cfgopt(26);
      const freal F = V[1], P = V[3], Cm = V[L.k(13)], M = V[L.k(12)];
      for (fint i = 1; i <= m.ncomp; ++i) {
        const Conc c = concentration<J>(kind, basis, m.mwcomp(i), V[L.k(2) + i - 1], F, P, Cm, M, kr);
        diag(var);
        if (J) {
          w(c.dv);
          w(c.df);
          w(c.dp);
          w(c.dc);
          w(c.dm);
        }
        put(L.k(14) + i - 1, var, c.c);
      }
    }
    // 4. Rate constants at the reaction temperature in the data's units.
    const freal k3 = kr(3), k8 = kr(8);
    const bool refform = m.kinopt(13) == KIN_REFERENCE_FORM;
    const freal tref = refform ? k3 * V[L.k(5)] + k8 : 0.0;
    const freal eps = EPSPOW;
    const bool adv = m.kinopt(15) == POW_ADVANCED;
    const rl::Temp tgas = rl::temp(k3 * V[2] + k8, refform, tref);
    const rl::Temp tsurf = m.cfgopt(14) == 2 ? rl::temp(k3 * V[L.k(3)] + k8, refform, tref) : tgas;
    const freal* const par1 = V.at(L.k(6));
    const freal* const par2 = V.at(L.k(7));
    const freal* const texps = V.at(L.k(8));
    const fint pk = L.k(15);
    fint t = 0;
    const fint* const rec0 = m.rxnrec.col(1);
    const fint ni = m.rxnrec.ni, nrxn = m.nrxn;
    for (fint j = 1; j <= nrxn; ++j) {
      const fint* rec = rec0 + ni * (j - 1);
      const rl::Temp& tt = rec[21] == 1 ? tsurf : tgas;
      const bool texp = rec[6] == 2;
      const freal n = texp ? texps[t] : 0.0;
      t += texp;
      const rl::KVal kv = rl::rate_constant<J>(rl::kform(refform, texp), tt, par1[j - 1], par2[j - 1], n, adv, eps);
      const bool var = rec[9] != 0;
      diag(var);
      if (J) {
        w(kv.dt * k3);
        if (refform) w(kv.dtref * k3);
        w(kv.da);
        w(kv.de);
        if (texp) w(kv.dn);
      }
      put(pk + j - 1, var, kv.k);
    }
    // 5. Equilibrium constants.
    const freal* const mults = V.at(L.k(9));
    const freal* const coefs = V.at(L.k(10));
    const fint pkeq = L.k(16);
    fint q = 0;
    for (fint j = 1; j <= nrxn; ++j) {
      const fint* rec = rec0 + ni * (j - 1);
      if (rec[4] == 0) continue;
      ++q;
      const rl::Temp& tt = rec[21] == 1 ? tsurf : tgas;
      const rl::KeqVal kq = rl::equilibrium_constant<J>(tt.t, mults[q - 1], coefs + 4 * (q - 1));
      const bool var = rec[9] != 0;
      diag(var);
      if (J) {
        w(kq.dt * k3);
        w(kq.dp);
        for (fint c = 0; c < 4; ++c) w(kq.dc[c]);
      }
      put(pkeq + q - 1, var, kq.keq);
    }
    // 6. User start values.
    if (Mode == 'I') UKINI(uk_model(m, L, s.lustd, s.luerr), Vec<freal>(V.p, L.nv), s.iw, s.rw, *s.nerr);
    // 7. Rates.
    rates();
    // 8, 9. Net generation from the rates the local vector holds, those of
    // reactions left out of net generation taken as 0.
    // (plain: no reaction extended or left out, so net generation need not
    // read the records.)
    bool plain = true;
    const freal* const rates_v = V.at(L.k(17));
    freal* const rates_ng = s.rng.p;
    for (fint j = 1; j <= nrxn; ++j) {
      const fint* rec = rec0 + ni * (j - 1);
      const bool out = rec[14] == 2;
      rates_ng[j - 1] = out ? 0.0 : rates_v[j - 1];
      plain &= !out & (rec[0] != 2);
    }
    {
      const bool var = ng_var(m);
      const Vec<const freal> xc(V.at(L.k(11)), m.nextcf), rate(s.rng.p, m.nrxn);
      const Vec<freal> dgdr(g_val.d1, TERM_MAX), dgdx(g_val.d2, TERM_MAX);
      const Vec<fint> rlist(g_val.p1, TERM_MAX), xl(g_val.p2, TERM_MAX);
      rl::NetStore st = rl::net_store(m.rxnrec, m.intrcoef, m.intpcoef, m.sprptr, m.sprrxn, m.sprpos, m.sppptr,
                                      m.spprxn, m.spppos, m.ncomp);
      st.plain = plain;
      const fint png = L.k(18);
      for (fint i = 1; i <= m.ncomp; ++i) {
        freal gi = 0.0;
        fint nr = 0, nx = 0;
        // (Lists that do not fit are left out: the count of values then
        // tells the pattern they do not match.)
        if (!rl::net_generation<law>(st, i, xc.p, xc.n, rate.p, rate.n, gi, dgdr, nr, rlist, dgdx, nx, xl)) nr = nx = 0;
        diag(var);
        if (J) {
          for (fint k = 0; k < nr; ++k) w(dgdr.p[k]);
          for (fint k = 0; k < nx; ++k) w(dgdx.p[k]);
        }
        put(png + i - 1, var, gi);
      }
    }
    s.nw = nw;
    s.nf = nf;
  }

  void rates() {
    const KinNet& m = s.m;
    const Layout& L = s.L;
    const Vec<const freal> kr = m.kinrpar;
    const freal k5 = kr(5);
    const freal* const conc = V.at(L.k(14));
    const fint nconc = m.ncomp;
    const freal* const act = V.at(L.k(4));
    const fint nact = m.nactcl + 1;
    const freal eps = EPSPOW;
    const bool adv = m.kinopt(15) == POW_ADVANCED;
    const bool scale = scaled(m);
    const freal s1 = scale ? V[L.k(25)] : 0.0, s2 = scale ? V[L.k(26)] : 0.0;
    const Vec<freal> drdc(g_val.d1, TERM_MAX), dadx(g_val.d2, TERM_MAX);
    const Vec<fint> pos(g_val.p1, TERM_MAX), apos(g_val.p2, TERM_MAX);
    // The runs of reactions 1..NRXN (taken by the loop below with at()).
    const rl::RunList<fint, freal> reactants = rl::runs(m.intrptr, m.intridx, m.intrcoef, m.nrxn);
    const rl::RunList<fint, freal> products = rl::runs(m.intpptr, m.intpidx, m.intpcoef, m.nrxn);
    const rl::RunList<fint, freal> orders = rl::runs(m.ordptr, m.ordidx, m.ordexp, m.nrxn);
    const rl::ActRuns actlists = rl::activity_runs(m.actptr, m.actlst);
    // The scaling factors of heterogeneous and homogeneous rates.
    const freal hhet = scale ? (1.0 - s2) * s1 : 1.0, hhom = scale ? s2 : 1.0;
    const freal* const kvals = V.at(L.k(15));
    const freal* const keqs = V.at(L.k(16));
    const fint prate = L.k(17);
    fint q = 0, ua = 1, ub = 1;
    const fint* const rec0 = m.rxnrec.col(1);
    const fint ni = m.rxnrec.ni, nrxn = m.nrxn;
    for (fint j = 1; j <= nrxn; ++j) {
      const fint* rec = rec0 + ni * (j - 1);
      const bool rev = rec[4] != 0;
      if (rev) ++q;
      const fint onoff = rec[14];
      const freal kuse = onoff == 0 ? 0.0 : kvals[j - 1];
      const freal yrev = onoff == -1 ? 0.0 : 1.0;
      const bool het = rec[21] == 1;
      const freal h = het ? hhet : hhom;
      freal a = 0.0;
      fint na = 0;
      if (!rl::activity_factor<law>(rl::activity_run(actlists, rec[22]), act, nact, a, dadx, na, apos)) na = 0;
      const bool var = rec[7] != 0;
      diag(var);
      const freal fac = k5 * h * a;
      const freal z = onoff == 0 ? 0.0 : 1.0;
      freal lawv = 0.0;
      if (rec[23] == RSRC_USER) {
        lawv = user(j, q, ua, ub, kuse, onoff, fac);
      } else if (rev) {
        freal drdk = 0.0, drdkeq = 0.0;
        fint np = 0;
        if (!rl::reversible_rate<law>(adv, eps, reactants.at(j), products.at(j), orders.at(j), yrev, kuse, keqs[q - 1],
                                      conc, nconc, lawv, drdk, drdkeq, drdc, np, pos))
          np = 0;
        if (J) {
          w(drdk * z * fac);
          w(drdkeq * z * fac);
          for (fint k = 0; k < np; ++k) w(drdc.p[k] * z * fac);
        }
      } else {
        freal drdk = 0.0;
        fint np = 0;
        if (!rl::power_rate<law>(adv, eps, orders.at(j), kuse, conc, nconc, lawv, drdk, drdc, np, pos)) np = 0;
        if (J) {
          w(drdk * z * fac);
          for (fint k = 0; k < np; ++k) w(drdc.p[k] * z * fac);
        }
      }
      if (J) {
        if (scale) {
          if (het) {
            w((1.0 - s2) * k5 * a * lawv);
            w(-s1 * k5 * a * lawv);
          } else {
            w(0.0);
            w(k5 * a * lawv);
          }
        }
        for (fint k = 0; k < na; ++k) w(k5 * h * lawv * dadx.p[k]);
      }
      put(prate + j - 1, var, lawv * fac);
    }
  }

  // The rate of user reaction j ('R'; in 'J' first its partials, appended
  // times fac, that by its own rate-constant slot 0 when it is switched
  // off).  Returns the rate law's value.
  freal user(fint j, fint q, fint& ua, fint& ub, freal kuse, fint onoff, freal fac) {
    const KinNet& m = s.m;
    if (s.uklen_max < 0) s.uklen_max = uk_rate_len(m);
    UkRateArgs u;
    fint* uklist = s.iw;
    fint* ipos = s.iw + s.uklen_max;
    const bool listed = uk_rate_args(m, s.L, j, q, ua, ub, uklist, u, s.lustd, s.luerr, *s.nerr);
    ua += m.usrcls(3, u.cls);
    ub += m.usrcls(4, u.cls);
    if (!listed) return 0.0;
    freal* v = s.rw;
    freal* drate = s.rw + s.uklen_max;
    for (fint k = 0; k < u.uklen; ++k) v[k] = s.V[uklist[k]];
    const fint kslot = u.uksect[4];
    if (kslot >= 1 && kslot <= u.uklen) v[kslot - 1] = kuse;
    const fint irev = m.rxnrec(5, j);
    const fint revon = onoff == -1 ? kFalse : kTrue;
    const fint r0 = m.intrptr(j), p0 = m.intpptr(j);
    const fint nr = m.intrptr(j + 1) - r0, npc = m.intpptr(j + 1) - p0;
    const auto call = [&](char mode, freal& rate, fint& np) {
      return UKCALLRATE(mode, &m.ncomp, &j, &u.cls, &irev, &revon, &nr, m.intridx.at(r0), m.intrcoef.at(r0), &npc,
                        m.intpidx.at(p0), m.intpcoef.at(p0), u.uksect, v, &rate, drate, &np, ipos, &s.lustd, &s.luerr,
                        s.nerr);
    };
    if (J) {
      // A reaction switched off needs the positions of its partials to
      // leave out the one by its rate constant.
      fint ns = -1;
      freal scratch = 0.0;
      if (onoff == 0) {
        ns = 0;
        for (fint k = 0; k < u.uklen; ++k) drate[k] = 0.0;
        if (!call('S', scratch, ns) ||
            !ukrate_answer_ok('S', j, u.cls, ns, ipos, u.uklen, 0, s.lustd, s.luerr, *s.nerr))
          ns = -1;
      }
      for (fint k = 0; k < u.uklen; ++k) drate[k] = 0.0;
      fint np = 0;
      if (call('J', scratch, np)) {
        // The count is checked against the positions when they are known;
        // otherwise against the argument list, and the total of the
        // block's values against its pattern afterwards.
        const bool ok = ns >= 0 ? ukrate_answer_ok('J', j, u.cls, np, ipos, u.uklen, ns, s.lustd, s.luerr, *s.nerr)
                                : (np >= 0 && np <= u.uklen) ||
                                      ukrate_answer_ok('S', j, u.cls, np, ipos, u.uklen, 0, s.lustd, s.luerr, *s.nerr);
        if (ok) {
          for (fint k = 0; k < np; ++k) {
            const bool own_k = ns >= 0 && ipos[k] == kslot;
            w(own_k ? 0.0 : drate[k] * fac);
          }
        }
      }
    }
    freal rate = 0.0;
    fint np = 0;
    call('R', rate, np);
    return rate;
  }
};

// What every value pass does first: the layout, the work checks and the
// local vector from the gathered values.
// True when sf[k] = k + 1 for k = 0..n-1 (eight words per step).
bool in_order(const fint* sf, fint n) {
  using Pair = fint __attribute__((vector_size(2 * sizeof(fint))));
  Pair off = {0, 0}, want = {1, 2};
  const Pair two = {2, 2};
  fint k = 0;
  for (; k + 8 <= n; k += 8) {
    Pair v[4];
    std::memcpy(v, sf + k, sizeof v);
    off |= (v[0] ^ want) | (v[1] ^ (want + two)) | (v[2] ^ (want + 2 * two)) | (v[3] ^ (want + 3 * two));
    want += 4 * two;
  }
  fint rest = off[0] | off[1];
  for (; k < n; ++k) rest |= sf[k] ^ (k + 1);
  return rest == 0;
}

bool prepare(Pass& p, char mode, const KinSideIn& side, Vec<const freal> x, fint liwk, Vec<fint> iwork, fint lrwk,
             Vec<freal> rwork) {
  const KinNet& m = p.m;
  if (!layout(m, p.L, p.lustd, p.luerr)) return false;
  const KinWork need = KINWORK(m, mode, side.sgrpw);
  if (need.liwk > std::min(liwk, iwork.n)) {
    liwk_box(p.lustd, p.luerr, need.liwk);
    return false;
  }
  if (need.lrwk > std::min(lrwk, rwork.n)) {
    lrwk_box(p.lustd, p.luerr, need.lrwk);
    return false;
  }
  const fint nv = p.L.nv;
  if (side.nsf < 0 || side.nsf > nv || (mode != 'I' && side.nse + side.nsf != nv) || x.n < side.nsf) {
    FLine a, b;
    a.a("  Gathered values ").i(side.nsf, 8).a(", substituted positions ").i(side.nse, 8);
    b.a("  Positions of the local vector        ").i(nv, 8);
    kin_box(p.lustd, p.luerr, {"  the side lists do not match the kinetic rate block", a.view(), b.view()});
    return false;
  }
  // The gathered values into the local vector, through free positions that
  // lie inside it (the lists are the family's: nothing is written through a
  // bad one).
  freal* next = rwork.p;
  p.V.p = next;
  if (side.nsf < nv)
    for (fint i = 1; i <= nv; ++i) p.V[i] = 0.0;
  const fint* sf = side.sfidx.p;
  const freal* xv = x.p;
  // Where every position is gathered in order (SFIDX(k) = k, the common
  // case when nothing is substituted), the values are copied as a block.
  fint bad = 0;
  if (side.nsf == nv && in_order(sf, nv)) {
    std::copy(xv, xv + side.nsf, p.V.p);
  } else {
    for (fint k = 0; k < side.nsf; ++k) {
      const fint q = sf[k];
      if (q >= 1 && q <= nv)
        p.V[q] = xv[k];
      else
        bad = k + 1;
    }
  }
  if (bad != 0) {
    FLine a;
    a.a("  Free position ").i(bad, 8).a(" is ").i(side.sfidx(bad), 10);
    kin_box(p.lustd, p.luerr, {"  the side lists do not match the kinetic rate block", a.view()});
    return false;
  }
  next += nv;
  if (mode == 'J') {
    p.W.p = next;
    next += std::max<fint>(0, side.sgrpw);
  }
  p.rng.p = next;
  next += std::max<fint>(0, m.nrxn);
  p.rw = next;
  p.iw = iwork.p;
  return true;
}

// (An index i lies in 1..n when i - 1, taken unsigned, is below n.)
inline bool outside(fint i, fint n) { return static_cast<std::uint64_t>(i) - 1 >= static_cast<std::uint64_t>(n); }

// W(SB(k)) *= W(SA(k)) for k = 1..nch over the value list w (nw values);
// returns 0, or the first record that lies outside the list.
[[gnu::noinline]] fint chain_rule(freal* w, fint nw, fint nch, const fint* sa, const fint* sb) {
  for (fint k = 0; k < nch; ++k) {
    const fint a = sa[k], b = sb[k];
    if (outside(a, nw) || outside(b, nw)) [[unlikely]]
      return k + 1;
    w[b - 1] *= w[a - 1];
  }
  return 0;
}

// JACV(SD(k)) += W(SC(k)) for k = 1..nkeep; returns 0, or the first record
// that lies outside W (nw values) or JACV (nj values).
[[gnu::noinline]] fint compact(const freal* w, fint nw, fint nkeep, const fint* sc, const fint* sd, freal* jv,
                               fint nj) {
  for (fint k = 0; k < nkeep; ++k) {
    const fint c = sc[k], d = sd[k];
    if (outside(c, nw) || outside(d, nj)) [[unlikely]]
      return k + 1;
    jv[d - 1] += w[c - 1];
  }
  return 0;
}

void mismatch_box(fint lustd, fint luerr, std::string_view what, std::string_view l1, fint n1, std::string_view l2,
                  fint n2) {
  FLine a, b;
  a.a(l1).i(n1, 10);
  b.a(l2).i(n2, 10);
  kin_box(lustd, luerr, {what, a.view(), b.view()});
}

}  // namespace

void KININI(Vec<freal> x, const KinNet& m, const KinSideIn& side, fint liwk, Vec<fint> iwork, fint lrwk,
            Vec<freal> rwork, fint lustd, fint luerr, fint& nerr) {
  Pass p(m);
  p.lustd = lustd;
  p.luerr = luerr;
  p.nerr = &nerr;
  if (!prepare(p, 'I', side, x, liwk, iwork, lrwk, rwork)) {
    nerr = 1;
    return;
  }
  set_phase(m.cfgopt, KINSTATE.KINBLK.ini);
  Eval<'I'>(p).run();
  for (fint k = 1; k <= side.nsf; ++k) x(k) = p.V[side.sfidx(k)];
}

void KINRES(Vec<const freal> x, const KinNet& m, const KinSideIn& side, fint& nres, Vec<freal> f, fint liwk,
            Vec<fint> iwork, fint lrwk, Vec<freal> rwork, fint lustd, fint luerr, fint& nerr) {
  const fint rows = std::max<fint>(0, nres);
  const fint room = std::min(rows, f.n);
  Pass p(m);
  p.lustd = lustd;
  p.luerr = luerr;
  p.nerr = &nerr;
  p.f = Vec<freal>(f.p, room);
  nres = room;
  if (!prepare(p, 'R', side, x, liwk, iwork, lrwk, rwork)) {
    for (fint k = 1; k <= room; ++k) f(k) = 0.0;
    nerr = 1;
    return;
  }
  set_phase(m.cfgopt, KINSTATE.KINBLK.res);
  Eval<'R'>(p).run();
  // 10. The user equations after the block's own rows.
  // The user equations give their configured number of residuals (UKRES
  // reports what finds no room).
  const UkModel um = uk_model(m, p.L, lustd, luerr);
  const fint nuser = UKNEQ(um);
  const fint nerr0 = nerr;
  if (nuser > 0) {
    const fint at = std::min(p.nf, room) + 1;
    fint nu = 0;
    UKRES(um, Vec<const freal>(p.V.p, p.L.nv), Vec<freal>(f.at(at), room - at + 1), nu, p.iw, p.rw, nerr);
  }
  const fint total = p.nf + nuser;
  if (total != rows) {
    for (fint k = std::min(total, room) + 1; k <= room; ++k) f(k) = 0.0;
    if (nerr == nerr0)
      mismatch_box(lustd, luerr, "  the residuals of the kinetic rate block do not match its rows",
                   "  Residuals of the block  ", total, "  Rows of its pattern     ", rows);
    nerr = std::max<fint>(nerr, 1);
  }
}

void KINJAC(Vec<const freal> x, const KinNet& m, fint& nnz, const KinSideIn& side, Vec<freal> jacv, fint liwk,
            Vec<fint> iwork, fint lrwk, Vec<freal> rwork, fint lustd, fint luerr, fint& nerr) {
  const fint nval = std::max<fint>(0, nnz);
  const fint room = std::max<fint>(0, std::min(nval, jacv.n));
  const auto clear = [&]() {
    for (fint k = 0; k < room; ++k) jacv.p[k] = 0.0;
  };
  clear();
  const auto fail = [&]() {
    clear();
    nerr = std::max<fint>(nerr, 1);
  };
  Pass p(m);
  p.lustd = lustd;
  p.luerr = luerr;
  p.nerr = &nerr;
  if (!prepare(p, 'J', side, x, liwk, iwork, lrwk, rwork)) return fail();
  set_phase(m.cfgopt, KINSTATE.KINBLK.jac);
  const fint sgrpw = std::max<fint>(0, side.sgrpw);
  const fint own = std::max<fint>(0, sgrpw - side.nch / 2);  // values of the structure pass's entries
  // Every value starts at 1.0; the structure pass's own entries are
  // written below, so only the appended chain entries need it.
  std::fill(p.W.p + std::min(own, sgrpw), p.W.p + sgrpw, 1.0);
  // The block's values, then the user equations' after them; nothing is
  // written past the structure pass's own entries.
  p.wcap = own;
  const fint nerr0 = nerr;
  Eval<'J'>(p).run();
  const UkModel um = uk_model(m, p.L, lustd, luerr);
  if (p.nw <= own && UKNEQ(um) > 0) {
    fint nu = 0;
    UKJAC(um, Vec<const freal>(p.V.p, p.L.nv), Vec<freal>(p.W.at(p.nw + 1), own - p.nw), nu, p.iw, p.rw, nerr);
    p.nw += nu;
  }
  if (p.nw != own || room != nval) {
    if (nerr == nerr0)
      mismatch_box(lustd, luerr, "  the Jacobian values of the kinetic rate block do not match its pattern",
                   "  Values of the block     ", p.nw, "  Entries of its pattern  ", own);
    return fail();
  }
  // The chain rule over the eliminated positions, then the compaction;
  // every record is checked against the lists it indexes.
  const fint bad_chain = chain_rule(p.W.p, sgrpw, side.nch, side.saidx.p, side.sbidx.p);
  if (bad_chain != 0) {
    mismatch_box(lustd, luerr, "  a chain record of the kinetic rate block is outside its value list",
                 "  Record                  ", bad_chain, "  Values of the list      ", sgrpw);
    return fail();
  }
  const fint bad_map = compact(p.W.p, sgrpw, side.nkeep, side.scidx.p, side.sdidx.p, jacv.p, nval);
  if (bad_map != 0) {
    mismatch_box(lustd, luerr, "  a compaction record of the kinetic rate block is outside its lists",
                 "  Record                  ", bad_map, "  Entries of its pattern  ", nval);
    return fail();
  }
}

}  // namespace kinrx

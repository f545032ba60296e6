// The tube's hydraulics block: mole fractions, mean molecular weight,
// molar and mass density and viscosity of the stream, velocity and
// Reynolds number, and by reactor class the particle Reynolds number,
// dynamic pressure and friction factor; with the radiant heat balance or
// the pellet film the thermal conductivity, heat capacity and Prandtl
// number, and with the radiant balance the inside heat-transfer
// coefficient.  TUBHYD and PCKHYD are the same block without the heat
// transfer, for the tube's own class and for a packed tube.
#include <cmath>

#include "common/limits.h"
#include "frame/propblock.h"
#include "frame/thermodx.h"
#include "host/host.h"
#include "kinetics/basis.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tube_state.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

namespace {

enum class HydKind { Tube, TubeOnly, Packed };

// Positions of the block's internal vector (0: absent).  It begins with the
// phase closures' 2n+7 words (stream, basis values, mole fractions, mean
// molecular weight, molar density).
struct HydPos {
  fint n = 0, cls = 0;
  bool heat = false;  // thermal conductivity, heat capacity, Prandtl number
  bool wall = false;  // radiant: wall viscosity, Nusselt number, inside coefficient
  fint M = 0, c = 0, rho = 0, mu = 0, k = 0, cp = 0, muw = 0, u = 0, re = 0, D = 0, t = 0, B = 0;
  fint e = 0, a = 0, b = 0, dp = 0, eps = 0, rep = 0, q = 0, f = 0, C = 0;
  fint pr = 0, nu = 0, kap = 0, h = 0, L = 0;
  fint x(fint i) const { return n + 5 + i; }
  fint w(fint i) const { return 5 + i; }
  // Equations: 1 M, 2 c, 3 rho, 4 mu, 5 k, 6 Cp, 7 mu_w, 8 u, 9 Re, 10 Rep,
  // 11 q, 12 f, 13 Pr, 14 Nu, 15 h.
  bool has(int eq) const {
    switch (eq) {
      case 5:
      case 6:
      case 13: return heat;
      case 7:
      case 15: return wall;
      case 10: return cls == 52 || cls == 56;
      case 11:
      case 12: return cls == 51 || cls == 52;
      case 14: return wall && (cls == 51 || cls == 52);
      default: return true;
    }
  }
};

HydPos positions(const fint* cfgopt, fint n, HydKind kind) {
  HydPos p;
  p.n = n;
  p.cls = kind == HydKind::Packed ? 52 : cfgopt[4];
  const bool h43 = kind == HydKind::Tube && cfgopt[3] == 43;
  const bool film = kind == HydKind::Tube && cfgopt[13] == 2;
  p.heat = h43 || film;
  p.wall = h43;
  p.M = 2 * n + 6;
  p.c = 2 * n + 7;
  p.rho = 2 * n + 8;
  p.mu = 2 * n + 9;
  fint at = 2 * n + 9;
  if (p.heat) {
    p.k = ++at;
    p.cp = ++at;
  }
  if (h43) p.muw = ++at;
  p.u = ++at;
  p.re = ++at;
  p.D = ++at;
  if (h43 && cfgopt[32] == 332) p.t = ++at;
  p.B = at;
  switch (p.cls) {
    case 51:
      p.e = p.B + 1;
      p.q = p.B + 2;
      p.f = p.B + 3;
      p.C = p.B + 3;
      break;
    case 52:  // B+3 carries the catalyst density, unused here
      p.a = p.B + 1;
      p.b = p.B + 2;
      p.dp = p.B + 4;
      p.eps = p.B + 5;
      p.rep = p.B + 6;
      p.q = p.B + 7;
      p.f = p.B + 8;
      p.C = p.B + 8;
      break;
    case 56:  // B+1 carries the catalyst density
      p.dp = p.B + 2;
      p.eps = p.B + 3;
      p.rep = p.B + 4;
      p.C = p.B + 4;
      break;
    default:
      p.C = p.B;
      break;
  }
  p.L = p.C;
  if (h43) {
    p.pr = p.C + 1;
    p.nu = p.C + 2;
    p.kap = p.C + 3;
    p.h = p.C + 4;
    p.L = film ? p.C + 7 : p.C + 4;  // with the film C+5..C+7 are carried
  } else if (film) {
    p.pr = p.C + 1;  // C+2..C+4 carried
    p.L = p.C + 4;
  }
  return p;
}

constexpr freal kQuarterPi = 0.7853975;

struct HydUnits {
  freal fa, fre, fpr = 1.0, fh = 1.0;
};

HydUnits units(const PropBlockArgs& a, HydKind kind) {
  HydUnits u;
  u.fa = 1.0 / unit_factor({{"kmol/h", +1}, {"m3/kmol", +1}, {"m", -1}, {"m", -1}, {"m/s", 0}}, a.LUSTD, a.LUERR,
                           a.NERR);
  u.fre = 1.0 / unit_factor({{"kg/m3", +1}, {"m", +1}, {"m/s", +1}, {"cp", 0}}, a.LUSTD, a.LUERR, a.NERR);
  if (kind == HydKind::Tube) {
    u.fpr = 1.0 / unit_factor({{"kj/kg k", +1}, {"cp", +1}, {"W/m K", 0}}, a.LUSTD, a.LUERR, a.NERR);
    u.fh = unit_factor({{"W/m K", 0}, {"m", +1}, {"kJ/s m2 K", +1}}, a.LUSTD, a.LUERR, a.NERR);
  }
  return u;
}


// The host's property values and, in 'J', their derivative blocks (n+2
// words each: the mole fractions, T, P) for the equations that read them.
struct Props {
  freal mu = 0, k = 0, cp = 0, muw = 0;
  const freal* dmu = nullptr;
  const freal* dk = nullptr;
  const freal* dcp = nullptr;
  const freal* dmuw = nullptr;
};

// Writes the equations in table order: their dependency pairs ('S'), raw
// values ('J') or residuals ('R').  The values are computed from the
// internal vector x (zero in 'S').
class Eqs {
 public:
  Eqs(const PropBlockArgs& a, char mode, fint nval_base) : a_(a), mode_(mode), val_(a.W + nval_base) {}
  void eq(fint def, freal residual) {
    def_ = def;
    if (mode_ == 'R') a_.R[nres_++] = residual;
  }
  void pair(fint col, freal v) {
    if (mode_ == 'S') {
      a_.ROW[m_] = def_;
      a_.COL[m_] = col;
    } else if (mode_ == 'J') {
      val_[m_] = v;
    }
    ++m_;
  }
  freal* slot() { return val_ + m_; }  // where the next raw value goes
  void skip(fint count) { m_ += count; }
  fint pairs() const { return m_; }
  fint residuals() const { return nres_; }

 private:
  const PropBlockArgs& a_;
  char mode_;
  freal* val_;
  fint def_ = 0, m_ = 0, nres_ = 0;
};

// The pairs of the intermediates: x_i from w_i, F, P, c, M.
void fraction_pairs(Eqs& q, const HydPos& p) {
  for (fint i = 1; i <= p.n; ++i) {
    q.eq(p.x(i), 0.0);
    for (fint c : {p.w(i), fint{1}, fint{3}, p.c, p.M}) q.pair(c, 0.0);
  }
}

// A host property equation: value - own, by T, P and the mole fractions.
void property_eq(Eqs& q, const HydPos& p, fint def, freal host, freal own, const freal* d) {
  const fint n = p.n;
  q.eq(def, host - own);
  q.pair(def, -1.0);
  q.pair(2, d ? d[n] : 0.0);
  q.pair(3, d ? d[n + 1] : 0.0);
  for (fint i = 1; i <= n; ++i) q.pair(p.x(i), d ? d[i - 1] : 0.0);
}

struct EqInputs {
  char mode;
  const HydPos& p;
  const freal* x;     // x[k-1] = internal position k (a zero vector in 'S')
  const Props& pr;
  const HydUnits& un;
  freal mwmix;        // MWMIX of the composition
  const freal* dmw;   // its partials by w_i ('J')
};

void equations(Eqs& q, const EqInputs& in) {
  const HydPos& p = in.p;
  const freal* x = in.x;
  auto X = [x](fint k) { return k > 0 ? x[k - 1] : 0.0; };
  const bool jac = in.mode == 'J';
  const fint n = p.n;
  // 1 mean molecular weight, 2 molar density, 3 mass density.
  q.eq(p.M, in.mwmix - X(p.M));
  q.pair(p.M, -1.0);
  for (fint i = 1; i <= n; ++i) q.pair(p.w(i), jac ? in.dmw[i - 1] : 0.0);
  q.eq(p.c, X(5) * X(p.c) - 1.0);
  q.pair(p.c, X(5));
  q.pair(5, X(p.c));
  q.eq(p.rho, X(p.rho) - X(p.c) * X(p.M));
  q.pair(p.rho, 1.0);
  q.pair(p.M, -X(p.c));
  q.pair(p.c, -X(p.M));
  // 4-7 host properties.
  property_eq(q, p, p.mu, in.pr.mu, X(p.mu), in.pr.dmu);
  if (p.has(5)) property_eq(q, p, p.k, in.pr.k, X(p.k), in.pr.dk);
  if (p.has(6)) property_eq(q, p, p.cp, in.pr.cp, X(p.cp), in.pr.dcp);
  if (p.has(7)) property_eq(q, p, p.muw, in.pr.muw, X(p.muw), in.pr.dmuw);
  // 8 velocity and 9 Reynolds number, on the diameter narrowed by coke.
  const freal u = X(p.u), D = X(p.D), De = D - 2.0 * X(p.t), rho = X(p.rho), mu = X(p.mu);
  const freal fa = in.un.fa, fre = in.un.fre;
  q.eq(p.u, fa * kQuarterPi * u * De * De - X(1) * X(5));
  q.pair(p.u, fa * kQuarterPi * De * De);
  q.pair(p.D, 2.0 * fa * kQuarterPi * u * De);
  if (p.t) q.pair(p.t, -4.0 * fa * kQuarterPi * u * De);
  q.pair(1, -X(5));
  q.pair(5, -X(1));
  q.eq(p.re, fre * mu * X(p.re) - De * u * rho);
  q.pair(p.re, fre * mu);
  q.pair(p.mu, fre * X(p.re));
  q.pair(p.rho, -De * u);
  q.pair(p.D, -u * rho);
  if (p.t) q.pair(p.t, 2.0 * u * rho);
  q.pair(p.u, -De * rho);
  // 10 particle Reynolds number.
  if (p.has(10)) {
    const freal dp = X(p.dp);
    q.eq(p.rep, fre * mu * X(p.rep) - dp * u * rho);
    q.pair(p.rep, fre * mu);
    q.pair(p.mu, fre * X(p.rep));
    q.pair(p.rho, -dp * u);
    q.pair(p.dp, -u * rho);
    q.pair(p.u, -dp * rho);
  }
  // 11 dynamic pressure, 12 friction factor.
  if (p.has(11)) {
    q.eq(p.q, X(p.q) - 0.5 * rho * u * u);
    q.pair(p.q, 1.0);
    q.pair(p.rho, -0.5 * u * u);
    q.pair(p.u, -rho * u);
  }
  if (p.has(12)) {
    freal f = X(p.f), r = 0.0;
    fint cnt = 0;
    if (p.cls == 51) {
      if (in.mode == 'R' || jac) FRCOLEBR(in.mode, f, X(p.re), D, X(p.e), r, cnt, Vec<freal>(q.slot(), 4));
      q.eq(p.f, r);
      for (fint c : {p.f, p.re, p.D, p.e}) {
        // FRCOLEBR wrote its four values in place.
        if (jac) q.skip(1); else q.pair(c, 0.0);
      }
    } else {
      if (in.mode == 'R' || jac)
        FRERGUN(in.mode, f, X(p.rep), X(p.eps), X(p.a), X(p.b), r, cnt, Vec<freal>(q.slot(), 5));
      q.eq(p.f, r);
      for (fint c : {p.f, p.rep, p.eps, p.a, p.b}) {
        if (jac) q.skip(1); else q.pair(c, 0.0);
      }
    }
  }
  // 13 Prandtl number.
  if (p.has(13)) {
    const freal fpr = in.un.fpr, k = X(p.k), M = X(p.M), prn = X(p.pr), cp = X(p.cp);
    q.eq(p.pr, fpr * prn * k * M - cp * mu);
    q.pair(p.pr, fpr * k * M);
    q.pair(p.k, fpr * prn * M);
    q.pair(p.mu, -cp);
    q.pair(p.cp, -mu);
    q.pair(p.M, fpr * prn * k);
  }
  // 14 Nusselt number of the inside heat transfer.
  if (p.has(14)) {
    const freal kap = X(p.kap), nu = X(p.nu);
    freal dpr = 0.0;
    const freal pr3 = tube_pow(X(p.pr), 0.3333, jac ? &dpr : nullptr);
    if (p.cls == 51) {
      freal dre = 0.0, dmu = 0.0, dmw = 0.0;
      const freal re8 = tube_pow(X(p.re), 0.8, jac ? &dre : nullptr);
      const freal mu14 = tube_pow(mu, 0.14, jac ? &dmu : nullptr);
      const freal mw14 = tube_pow(X(p.muw), 0.14, jac ? &dmw : nullptr);
      const freal k = 0.023 * re8 * pr3 * mu14;
      q.eq(p.nu, mw14 * nu - k * kap);
      q.pair(p.nu, mw14);
      q.pair(p.kap, -k);
      q.pair(p.re, -0.023 * dre * pr3 * mu14 * kap);
      q.pair(p.pr, -0.023 * re8 * dpr * mu14 * kap);
      q.pair(p.mu, -0.023 * re8 * pr3 * dmu * kap);
      q.pair(p.muw, dmw * nu);
    } else {
      freal drep = 0.0;
      const freal rep8 = tube_pow(X(p.rep), 0.8, jac ? &drep : nullptr);
      const freal dp = X(p.dp);
      freal arg = -6.0 * dp / D;
      const freal E = in.mode == 'S' ? 0.0 : QVM_DEXP(&arg);
      const freal k = 2.26 * rep8 * pr3 * kap * E;
      q.eq(p.nu, nu - k);
      q.pair(p.nu, 1.0);
      q.pair(p.kap, -2.26 * rep8 * pr3 * E);
      q.pair(p.rep, -2.26 * drep * pr3 * kap * E);
      q.pair(p.pr, -2.26 * rep8 * dpr * kap * E);
      q.pair(p.dp, k * 6.0 / D);
      q.pair(p.D, -k * 6.0 * dp / (D * D));
    }
  }
  // 15 inside heat-transfer coefficient.
  if (p.has(15)) {
    const freal fh = in.un.fh, nu = X(p.nu), k = X(p.k), h = X(p.h);
    q.eq(p.h, k * nu - fh * h * D);
    q.pair(p.h, -fh * D);
    q.pair(p.nu, k);
    q.pair(p.k, nu);
    q.pair(p.D, -fh * h);
  }
}

// Raw pairs of one block: 5n for the intermediates, then per equation.
fint raw_pairs(const HydPos& p) {
  const fint n = p.n;
  fint m = 5 * n + (n + 1) + 2 + 3 + (n + 3);
  if (p.has(5)) m += n + 3;
  if (p.has(6)) m += n + 3;
  if (p.has(7)) m += n + 3;
  m += p.t ? 5 : 4;
  m += p.t ? 6 : 5;
  if (p.has(10)) m += 5;
  if (p.has(11)) m += 3;
  if (p.has(12)) m += p.cls == 51 ? 4 : 5;
  if (p.has(13)) m += 5;
  if (p.has(14)) m += 6;
  if (p.has(15)) m += 4;
  return m;
}

PropBlockSizes sizes_of(const HydPos& p) {
  const fint n = p.n;
  // Rows that read the mole fractions: the host property equations; each
  // (row, x_i) pair creates five pairs by the chain rule.
  const fint props = 1 + (p.has(5) ? 1 : 0) + (p.has(6) ? 1 : 0) + (p.has(7) ? 1 : 0);
  const fint created = props * 5 * n;
  const fint raw = raw_pairs(p);
  const fint kept = raw - 5 * n - props * n + created;
  const fint rows = 4 + props - 1 + 2 + (p.has(10) ? 1 : 0) + (p.has(11) ? 1 : 0) + (p.has(12) ? 1 : 0) +
                    (p.has(13) ? 1 : 0) + (p.has(14) ? 1 : 0) + (p.has(15) ? 1 : 0);
  const fint nval = raw + created;
  // Internal vector, the value list with its spare word, and the
  // derivative routine's work area for one pass over all directions.
  const fint work = p.L + nval + 1 + (5 * n + 42) * (n + 2);
  return {raw + created, 2 * created, kept, n, p.L - n, rows, work};
}

// 'I': the defined quantities from the given values.
void hyd_start(const PropBlockArgs& a, const HydPos& p, const Props& pr, const HydUnits& un) {
  freal* w = a.W;
  auto W = [w](fint k) -> freal& { return w[k - 1]; };
  W(p.rho) = W(p.M) * W(p.c);
  W(p.mu) = pr.mu;
  if (p.heat) {
    W(p.k) = pr.k;
    W(p.cp) = pr.cp;
  }
  if (p.wall) W(p.muw) = pr.muw;
  // Velocity and Reynolds number on the clean diameter.
  const freal D = W(p.D);
  W(p.u) = W(1) * W(5) / (D * kQuarterPi * D) / un.fa;
  W(p.re) = W(p.rho) * D * W(p.u) / W(p.mu) / un.fre;
  if (p.has(10)) W(p.rep) = W(p.dp) * W(p.rho) * W(p.u) / W(p.mu) / un.fre;
  if (p.has(11)) W(p.q) = W(p.rho) * 0.5 * W(p.u) * W(p.u);
  if (p.has(12)) {
    freal r = 0.0;
    fint cnt = 0;
    if (p.cls == 51)
      FRCOLEBR('I', W(p.f), W(p.re), D, W(p.e), r, cnt, Vec<freal>());
    else
      FRERGUN('I', W(p.f), W(p.rep), W(p.eps), W(p.a), W(p.b), r, cnt, Vec<freal>());
  }
  if (p.has(13)) W(p.pr) = W(p.cp) * W(p.mu) / (un.fpr * W(p.k) * W(p.M));
  if (p.wall) {
    if (p.cls == 51) {
      W(p.nu) = (0.023 / tube_pow(W(p.muw), 0.14, nullptr)) * tube_pow(W(p.re), 0.8, nullptr) *
                tube_pow(W(p.pr), 0.3333, nullptr) * tube_pow(W(p.mu), 0.14, nullptr) * W(p.kap);
    } else if (p.cls == 52) {
      freal arg = -6.0 * W(p.dp) / D;
      W(p.nu) = tube_pow(W(p.rep), 0.8, nullptr) * 2.26 * tube_pow(W(p.pr), 0.3333, nullptr) * W(p.kap) * QVM_DEXP(&arg);
    }
    W(p.h) = W(p.k) * W(p.nu) / D / un.fh;
  }
}

void hyd_block(const PropBlockArgs& a, HydKind kind) {
  const char mode = a.mode;
  const HydUnits un = units(a, kind);
  if (mode != 'S' && mode != 'I' && mode != 'J' && mode != 'R') return;
  if (!propblock_count_ok(a, kind == HydKind::Tube ? "PFRHYD" : kind == HydKind::TubeOnly ? "TUBHYD" : "PCKHYD")) return;
  const fint n = a.NCOMP;
  const HydPos p = positions(a.CFGOPT, n, kind);
  TubeHydState& st = TUBE.hyd;
  if (mode == 'S') {
    Eqs q(a, 'S', 0);
    fraction_pairs(q, p);
    static const freal zeros[4 * MAX_COMPONENTS + 64] = {};
    const Props none;
    equations(q, {'S', p, zeros, none, un, 0.0, nullptr});
    propblock_structure(a, q.pairs(), p.L, sizes_of(p));
    return;
  }
  // The packed-tube variant's start takes the mean molecular weight and the
  // molar density from the composition and the molar volume first, so that
  // the mole fractions are converted with them.
  if (mode == 'I' && kind == HydKind::Packed) {
    MWMIX('R', a.CFGOPT[25], n, Vec<const freal>(a.V + 5, n), Vec<const freal>(a.MWCOMP, n), a.V[n + 5],
          Vec<freal>());
    a.V[n + 6] = 1.0 / a.V[4];
  }
  // THERMO words 2 (depth), 31 (heat capacity), 56 (viscosity), 57
  // (conductivity) are set for the host calls and restored at the end.
  fint* th = a.THERMO;
  const fint save2 = th[1], save31 = th[30], save56 = th[55], save57 = th[56];
  th[1] = kind == HydKind::Tube ? 2 : 1;
  propblock_internal(a, p.L, mode == 'J');
  freal* w = a.W;
  const freal* xf = w + n + 5;
  const fint phase = a.phase;
  const freal* vec = phase == -1 ? st.propl : st.propv;
  Props pr;
  if (mode == 'J') {
    // One derivative call per property: the viscosity, then (with heat
    // transfer) the conductivity and the heat capacity, and with the
    // radiant balance the wall viscosity.  The derivative routine works
    // after the value list.
    const fint off = p.L + *a.NVAL + 1;
    const fint lwork = a.LRWK - off;
    freal* work = w + off;
    auto call = [&](freal* deriv) {
      RTHERMODXW(th, phase, n, a.COMP_ID, xf, xf, w[1], w[2], st.propl, st.propv, st.w1, st.w2, st.w3, deriv, lwork,
                 work, a.NERR);
    };
    th[55] = 1;
    call(st.dmu);
    pr.dmu = st.dmu;
    th[55] = 0;
    if (p.heat) {
      th[56] = 1;
      call(st.dk);
      pr.dk = st.dk;
      th[30] = 1;
      th[56] = 0;
      call(st.dcp);
      pr.dcp = st.dcp;
      th[30] = 0;
    }
    if (p.wall) {
      th[55] = 1;
      call(st.dmuw);
      pr.dmuw = st.dmuw;
    }
    freal mean = 0.0;
    MWMIX('J', a.CFGOPT[25], n, Vec<const freal>(w + 5, n), Vec<const freal>(a.MWCOMP, n), mean,
          Vec<freal>(st.dmw, MAX_COMPONENTS));
    Eqs q(a, 'J', p.L);
    q.skip(5 * n);  // the intermediates' values are in place
    equations(q, {'J', p, w, pr, un, mean, st.dmw});
    propblock_assemble(a, p.L);
  } else {
    th[55] = 1;
    if (p.heat) th[30] = th[56] = 1;
    const fint ph = phase;
    auto props = [&] {
      QVM_THERMO(th, &ph, &n, a.COMP_ID, xf, xf, &w[1], &w[2], st.propl, st.propv, st.w1, st.w2, st.w3, &st.w4,
                 a.NERR);
    };
    props();
    pr.mu = vec[9];
    pr.k = vec[10];
    pr.cp = vec[6];
    if (p.wall) {
      // The wall viscosity: the viscosity alone, from a second call.
      th[30] = th[56] = 0;
      props();
      pr.muw = vec[9];
    }
    if (mode == 'R') {
      freal mean = 0.0;
      MWMIX('R', a.CFGOPT[25], n, Vec<const freal>(w + 5, n), Vec<const freal>(a.MWCOMP, n), mean, Vec<freal>());
      Eqs q(a, 'R', p.L);
      equations(q, {'R', p, w, pr, un, mean, nullptr});
      *a.NSG = q.residuals();
    } else {
      hyd_start(a, p, pr, un);
      propblock_scatter_back(a);
    }
  }
  th[1] = save2;
  th[30] = save31;
  th[55] = save56;
  th[56] = save57;
}

}  // namespace

void PFRHYD(const PropBlockArgs& a) { hyd_block(a, HydKind::Tube); }
void TUBHYD(const PropBlockArgs& a) { hyd_block(a, HydKind::TubeOnly); }
void PCKHYD(const PropBlockArgs& a) { hyd_block(a, HydKind::Packed); }

PropBlockSizes pfrhyd_sizes(const fint* cfgopt, fint n) { return sizes_of(positions(cfgopt, n, HydKind::Tube)); }
PropBlockSizes tubhyd_sizes(const fint* cfgopt, fint n) { return sizes_of(positions(cfgopt, n, HydKind::TubeOnly)); }
PropBlockSizes pckhyd_sizes(const fint* cfgopt, fint n) { return sizes_of(positions(cfgopt, n, HydKind::Packed)); }
fint pfrhyd_length(const fint* cfgopt, fint n) { return positions(cfgopt, n, HydKind::Tube).L; }

}  // namespace kinrx

// The reference host's vapour-liquid flash for an ideal mixture: Raoult's
// law with the vapour pressures of components.tsv, through the
// per-component values of QVM_THERMO (liquid psat/P, vapour 1), so the
// equilibrium ratio is K_i = psat_i(T) / P.  The relations, their order and
// the pattern's column lists are in src/host/host_flash.h.
//
// One walk over the relations serves the pattern (QVM_FLASHAS), the
// residuals (QVM_FLASH) and the Jacobian values (QVM_FLASHJAC): every row
// is written once, with its residual and the value and quantity of each of
// its columns, and the mode keeps what it needs.  QVM_FLASHINI solves the
// relations for the start values.
#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_flash.h"
#include "reactors/trickle/flphase.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/propvec.h"

namespace {

// The flash quantities; the per-component ones take a component index.
enum Q : int { qF, qT, qP, qH, qV, qZ, qBeta, qFV, qTV, qPV, qHV, qVV, qY, qSV, qA, qFL, qTL, qPL, qHL, qVL, qX, qSL, qB, qCount };

// The values one evaluation works on.  Derivative blocks are n + 2 words
// (composition entries 1..n, T, P); dwl and dwv hold n blocks each.
struct Point {
  hint n = 0;
  const double* q[qCount] = {};
  double hv = 0, vv = 0, hl = 0, vl = 0;
  const double* wl = nullptr;
  const double* wv = nullptr;
  const double *dvl = nullptr, *dvv = nullptr, *dhl = nullptr, *dhv = nullptr, *dwl = nullptr, *dwv = nullptr;
  double c = 1.0;  // factor of the pressure rows' values
  kinrx::FlashPhase ph;
  double at(Q k, hint i = 1) const { return q[k][i - 1]; }
};

// The relations in row order; Sink takes begin(which) (1 the enthalpy
// mixing row, 2 the volume mixing row, 0 the next row), res(residual) and
// col(quantity, component, value).
template <class Sink>
void relations(const Point& p, Sink& s) {
  const hint n = p.n;
  const double be = p.ph.be, phi = p.ph.phi;
  const double dl = p.ph.liquid() ? 1.0 : 0.0, dv = p.ph.vapour() ? 1.0 : 0.0;
  auto mix = [&](int which, Q m, Q qv, Q ql) {
    s.begin(which);
    s.res(p.at(m) - be * p.at(qv) - (1.0 - be) * p.at(ql));
    s.col(m, 1, 1.0);
    s.col(qBeta, 1, phi * (p.at(ql) - p.at(qv)));
    s.col(qv, 1, -be);
    s.col(ql, 1, be - 1.0);
  };
  auto equal = [&](Q a, Q b, double c) {  // a - b
    s.begin(0);
    s.res(p.at(a) - p.at(b));
    s.col(a, 1, c);
    s.col(b, 1, -c);
  };
  // q - (a property of the phase at T, P and its composition comp).
  auto prop = [&](Q qq, hint i, double value, const double* d, Q comp) {
    s.begin(0);
    s.res(p.at(qq, i) - value);
    s.col(qq, i, 1.0);
    s.col(qT, 1, -d[n]);
    s.col(qP, 1, -d[n + 1]);
    for (hint j = 1; j <= n; ++j) s.col(comp, j, -d[j - 1]);
  };
  auto word = [&](Q w, Q comp, double res, double dbeta) {
    s.begin(0);
    s.res(res);
    s.col(w, 1, 1.0);
    s.col(qBeta, 1, dbeta);
    for (hint j = 1; j <= n; ++j) s.col(comp, j, -1.0);
  };
  double sy = 0.0, sx = 0.0;
  for (hint i = 1; i <= n; ++i) {
    sy += p.at(qY, i);
    sx += p.at(qX, i);
  }

  mix(1, qH, qHV, qHL);
  mix(2, qV, qVV, qVL);
  // The vapour stream.
  s.begin(0);
  s.res(p.at(qFV) - be * p.at(qF));
  s.col(qFV, 1, 1.0);
  s.col(qBeta, 1, -phi * p.at(qF));
  s.col(qF, 1, -be);
  equal(qTV, qT, 1.0);
  equal(qPV, qP, p.c);
  prop(qHV, 1, p.hv, p.dhv, qY);
  prop(qVV, 1, p.vv, p.dvv, qY);
  for (hint i = 1; i <= n; ++i) {
    s.begin(0);
    s.res(p.at(qY, i) * p.at(qA, i) - p.at(qX, i) * p.at(qB, i));
    s.col(qY, i, p.at(qA, i));
    s.col(qA, i, p.at(qY, i));
    s.col(qX, i, -p.at(qB, i));
    s.col(qB, i, -p.at(qX, i));
  }
  word(qSV, qY, p.at(qSV) - sy + 1.0 + dl * p.at(qBeta), dl);
  for (hint i = 1; i <= n; ++i) prop(qA, i, p.wv[i - 1], p.dwv + (i - 1) * (n + 2), qY);
  // The liquid stream.
  s.begin(0);
  s.res(p.at(qF) - p.at(qFV) - p.at(qFL));
  s.col(qFV, 1, -1.0);
  s.col(qFL, 1, -1.0);
  s.col(qF, 1, 1.0);
  equal(qTL, qT, 1.0);
  equal(qPL, qP, p.c);
  prop(qHL, 1, p.hl, p.dhl, qX);
  prop(qVL, 1, p.vl, p.dvl, qX);
  for (hint i = 1; i <= n; ++i) {
    s.begin(0);
    s.res(p.at(qZ, i) - be * p.at(qY, i) - (1.0 - be) * p.at(qX, i));
    s.col(qZ, i, 1.0);
    s.col(qBeta, 1, phi * (p.at(qX, i) - p.at(qY, i)));
    s.col(qY, i, -be);
    s.col(qX, i, be - 1.0);
  }
  word(qSL, qX, p.at(qSL) - sx + 1.0 - dv * (p.at(qBeta) - 1.0), -dv);
  for (hint i = 1; i <= n; ++i) prop(qB, i, p.wl[i - 1], p.dwl + (i - 1) * (n + 2), qX);
  // Closing.
  s.begin(0);
  s.res(p.at(qSV) - p.at(qSL));
  s.col(qSV, 1, 1.0);
  s.col(qSL, 1, -1.0);
}

// Rows: the mixing rows at their own numbers (the volume row skipped when
// its number is not positive), the others counted on from nrow.
struct RowCount {
  hint rowh = 0, rowv = 0, nrow = 0;
  bool pre = false;    // number from nrow + 1 (the pattern) or from nrow
  bool first = true;
  bool skip = false;
  int which = 0;
  hint row = 0;
  void begin(int w) {
    which = w;
    skip = w == 2 && rowv <= 0;
    if (w == 1) {
      row = rowh;
    } else if (w == 2) {
      row = rowv;
    } else {
      if (pre || !first) ++nrow;
      first = false;
      row = nrow;
    }
  }
};

struct PatternSink : RowCount {
  hint nval = 0;
  hint* irow = nullptr;
  hint* jcol = nullptr;
  hint pos[qCount] = {};
  void res(double) {}
  void col(Q k, hint i, double) {
    if (skip) return;
    ++nval;
    irow[nval - 1] = row;
    jcol[nval - 1] = pos[k] + i - 1;
  }
};

struct ResidualSink : RowCount {
  double* out = nullptr;
  void res(double r) {
    if (!skip) out[row - 1] = r;
  }
  void col(Q, hint, double) {}
};

struct JacobianSink : RowCount {
  double* jac = nullptr;
  hint offh = 0, offv = 0, nval = 0, kmix = 0;
  void begin(int w) {
    RowCount::begin(w);
    kmix = 0;
  }
  void res(double) {}
  void col(Q, hint, double v) {
    if (skip) return;
    if (which == 1)
      jac[offh + kmix++] = v;
    else if (which == 2)
      jac[offv + kmix++] = v;
    else
      jac[nval++] = v;
  }
};

void fail(hint* ierr, const std::string& text) {
  *ierr += 1;
  refhost::set_props_error(text);
}

// The checks every flash routine makes; false (and the error counted) when
// the call cannot be served.
bool usable(const char* routine, hint n, hint iwat, hint* ierr) {
  if (refhost::should_fail(routine)) {
    fail(ierr, std::string(routine) + ": injected failure");
    return false;
  }
  if (n < 1) {
    fail(ierr, std::string(routine) + ": no components");
    return false;
  }
  if (iwat != 0) {
    fail(ierr, std::string(routine) + ": the ideal mixture has no separate water phase");
    return false;
  }
  return true;
}

// The phase test needs every vapour value to be a usable divisor.
bool ratios_usable(const char* routine, hint n, const double* wv, hint* ierr) {
  for (hint i = 0; i < n; ++i) {
    if (!(wv[i] != 0.0) || !std::isfinite(wv[i])) {
      fail(ierr, std::string(routine) + ": vapour per-component value " + std::to_string(i + 1) +
                     " cannot divide");
      return false;
    }
  }
  return true;
}

// One evaluation's values: the quantities in the order of Q, the phase
// properties at (T, P) and the state of the phase test there.
using Quantities = const double* const (&)[qCount];
void set_point(Point& p, hint n, Quantities q, double hv, double vv, double hl, double vl, const double* wl,
               const double* wv, hint newton) {
  p.n = n;
  for (int k = 0; k < qCount; ++k) p.q[k] = q[k];
  p.hv = hv;
  p.vv = vv;
  p.hl = hl;
  p.vl = vl;
  p.wl = wl;
  p.wv = wv;
  p.ph = kinrx::flash_phase(n, q[qZ], wl, wv, *q[qBeta], (newton & 1) != 0);
}

void set_rows(RowCount& s, hint rowh, hint rowv, hint nrow) {
  s.rowh = rowh;
  s.rowv = rowv;
  s.nrow = nrow;
}

}  // namespace

extern "C" {

void QVM_FLASHAS(const hint* n, const hint* ids, const hint* thermo, const hint* mixed, const hint* iwat,
                 const hint* g7, const hint* g29, const hint* g4, const hint* rowh, const hint* rowv, hint* nrow,
                 hint* nval, hint* jcol, hint* irow, const hint* kf, const hint* kt, const hint* kp, const hint* kh,
                 const hint* kv, const hint* kz, const hint* kbeta, const hint* kwat, const hint* kfv,
                 const hint* ktv, const hint* kpv, const hint* khv, const hint* kvv, const hint* ky,
                 const hint* ksv, const hint* ka, const hint* kfl, const hint* ktl, const hint* kpl,
                 const hint* khl, const hint* kvl, const hint* kx, const hint* ksl, const hint* kb,
                 const hint* kw1, const hint* kw2, const hint* kw3, const hint* kw4, const hint* kw5,
                 const hint* kw6, const hint* kw7, const hint* kw8, const hint* kw9, hint* ierr) {
  (void)ids, (void)thermo, (void)mixed, (void)g7, (void)g29, (void)g4, (void)kwat;
  (void)kw1, (void)kw2, (void)kw3, (void)kw4, (void)kw5, (void)kw6, (void)kw7, (void)kw8, (void)kw9;
  if (!usable("QVM_FLASHAS", *n, *iwat, ierr)) return;
  // The pattern does not depend on the values: walk zeros (and unit
  // vapour values, so the phase test has nothing to divide by zero).
  const std::size_t nn = static_cast<std::size_t>(*n);
  std::vector<double> zero(nn * (nn + 2) + nn + 2, 0.0), one(nn, 1.0);
  Point p;
  p.n = *n;
  for (auto& q : p.q) q = zero.data();
  p.wl = p.wv = one.data();
  p.dvl = p.dvv = p.dhl = p.dhv = p.dwl = p.dwv = zero.data();
  PatternSink s;
  set_rows(s, *rowh, *rowv, *nrow);
  s.pre = true;
  s.nval = *nval;
  s.irow = irow;
  s.jcol = jcol;
  const hint* pos[qCount] = {kf, kt, kp, kh, kv, kz, kbeta, kfv, ktv, kpv, khv, kvv, ky, ksv, ka, kfl, ktl, kpl,
                             khl, kvl, kx, ksl, kb};
  for (int k = 0; k < qCount; ++k) s.pos[k] = *pos[k];
  relations(p, s);
  *nrow = s.nrow;
  *nval = s.nval;
}

void QVM_FLASH(const hint* n, const hint* lo, const hint* hi, const hint* iwat, const hint* rowh, const hint* rowv,
               hint* nrow, const hint* lg1, const hint* newton, double* res, const double* f, const double* t,
               const double* p, const double* h, const double* v, const double* z, const double* beta,
               const double* fv, const double* tv, const double* pv, const double* hv, const double* vv,
               const double* y, const double* sv, const double* a, const double* fl, const double* tl,
               const double* pl, const double* hl, const double* vl, const double* x, const double* sl,
               const double* b, double* s1, double* s2, double* s3, double* s4, double* s5, double* s6, double* s7,
               double* s8, double* s9, const double* propvl, const double* propvv, const double* prophl,
               const double* prophv, const double* wl, const double* wv, double* s10, double* s11, double* s12,
               const hint* g7, const hint* g29, hint* w1, hint* w2, const hint* lu, hint* ierr) {
  (void)lo, (void)hi, (void)lg1, (void)s1, (void)s2, (void)s3, (void)s4, (void)s5, (void)s6, (void)s7, (void)s8;
  (void)s9, (void)s10, (void)s11, (void)s12, (void)g7, (void)g29, (void)w1, (void)w2, (void)lu;
  if (!usable("QVM_FLASH", *n, *iwat, ierr) || !ratios_usable("QVM_FLASH", *n, wv, ierr)) return;
  const std::size_t nn = static_cast<std::size_t>(*n);
  std::vector<double> zero(nn * (nn + 2) + nn + 2, 0.0);
  Point pt;
  set_point(pt, *n, {f, t, p, h, v, z, beta, fv, tv, pv, hv, vv, y, sv, a, fl, tl, pl, hl, vl, x, sl, b}, *prophv,
            *propvv, *prophl, *propvl, wl, wv, *newton);
  pt.dvl = pt.dvv = pt.dhl = pt.dhv = pt.dwl = pt.dwv = zero.data();
  ResidualSink s;
  set_rows(s, *rowh, *rowv, *nrow);
  s.out = res;
  relations(pt, s);
  *nrow = s.nrow;
}

void QVM_FLASHJAC(const hint* n, const hint* lo, const hint* hi, const hint* iwat, const hint* rowh, const hint* offh,
                  const hint* rowv, const hint* offv, hint* nrow, const hint* lg1, const hint* newton, hint* w1,
                  double* jac, hint* w2, hint* nval, const double* f, const double* t, const double* p,
                  const double* h, const double* v, const double* z, const double* beta, const double* fv,
                  const double* tv, const double* pv, const double* hv, const double* vv, const double* y,
                  const double* sv, const double* a, const double* fl, const double* tl, const double* pl,
                  const double* hl, const double* vl, const double* x, const double* sl, const double* b,
                  double* s1, double* s2, double* s3, double* s4, double* s5, double* s6, double* s7, double* s8,
                  double* s9, const double* vlv, const double* dvl, const double* vvv, const double* dvv,
                  const double* hlv, const double* dhl, const double* hvv, const double* dhv, const double* wl,
                  const double* dwl, const double* wv, const double* dwv, double* s10, double* s11, double* s12,
                  double* s13, double* s14, double* s15, hint* w3, const hint* g29, const double* cfac,
                  const double* cfac2, const hint* lu, hint* ierr) {
  (void)lo, (void)hi, (void)lg1, (void)w1, (void)w2, (void)s1, (void)s2, (void)s3, (void)s4, (void)s5, (void)s6;
  (void)s7, (void)s8, (void)s9, (void)s10, (void)s11, (void)s12, (void)s13, (void)s14, (void)s15, (void)w3;
  (void)g29, (void)cfac2, (void)lu;
  if (!usable("QVM_FLASHJAC", *n, *iwat, ierr) || !ratios_usable("QVM_FLASHJAC", *n, wv, ierr)) return;
  Point pt;
  set_point(pt, *n, {f, t, p, h, v, z, beta, fv, tv, pv, hv, vv, y, sv, a, fl, tl, pl, hl, vl, x, sl, b}, *hvv, *vvv,
            *hlv, *vlv, wl, wv, *newton);
  pt.dvl = dvl;
  pt.dvv = dvv;
  pt.dhl = dhl;
  pt.dhv = dhv;
  pt.dwl = dwl;
  pt.dwv = dwv;
  pt.c = *cfac;
  JacobianSink s;
  set_rows(s, *rowh, *rowv, *nrow);
  s.jac = jac;
  s.offh = *offh;
  s.offv = *offv;
  s.nval = *nval;
  relations(pt, s);
  *nrow = s.nrow;
  *nval = s.nval;
}

void QVM_FLASHINI(const hint* thermo, const hint* mixed, const hint* n, const hint* ids, const hint* iwat,
                  const hint* g7, const hint* g29, const hint* lg3, hint* w1, hint* w2, const double* f,
                  const double* t, const double* p, double* h, double* v, const double* z, double* beta, hint* w3,
                  double* fv, double* tv, double* pv, double* hv, double* vv, double* y, double* sv, double* a,
                  double* fl, double* tl, double* pl, double* hl, double* vl, double* x, double* sl, double* b,
                  double* s1, double* s2, double* s3, double* s4, double* s5, double* s6, double* s7, double* s8,
                  double* s9, double* propl, double* propv, double* wl, double* wv, double* wc, double* deriv,
                  hint* w4, hint* arg17, const hint* lu, hint* ierr) {
  (void)g7, (void)g29, (void)lg3, (void)w1, (void)w2, (void)w3, (void)s1, (void)s2, (void)s3, (void)s4, (void)s5;
  (void)s6, (void)s7, (void)s8, (void)s9, (void)deriv, (void)w4, (void)arg17, (void)lu;
  if (!usable("QVM_FLASHINI", *n, *iwat, ierr)) return;
  const hint nc = *n;
  double sz = 0.0;
  for (hint i = 0; i < nc; ++i) sz += z[i];
  if (!(sz > 0.0) || !std::isfinite(sz)) {
    fail(ierr, "QVM_FLASHINI: the feed fractions do not sum to a positive value");
    return;
  }
  // The per-component values at (T, P); the ideal mixture's do not depend
  // on the compositions.
  hint th[75];
  for (int k = 0; k < 75; ++k) th[k] = thermo[k];
  th[refhost::pv::tDepth - 1] = 4;
  double w4d = 0.0;
  hint e = 0;
  QVM_THERMO(th, mixed, n, ids, z, z, t, p, propl, propv, wl, wv, wc, &w4d, &e);
  if (e != 0) {
    *ierr += e;
    return;
  }
  if (!ratios_usable("QVM_FLASHINI", nc, wv, ierr)) return;
  const std::size_t nn = static_cast<std::size_t>(nc);
  std::vector<double> k(nn);
  double skz = 0.0, szk = 0.0;
  for (std::size_t i = 0; i < nn; ++i) {
    k[i] = wl[i] / wv[i];
    skz += k[i] * z[i];
    szk += z[i] / k[i];
  }
  // Rachford-Rice: f(b) = sum z_i t_i / (1 - b t_i), t_i = 1 - K_i, rises
  // with b; f(0) = sum z - sum K z, f(1) = sum z/K - sum z.
  kinrx::FlashState st = kinrx::FlashState::TwoPhase;
  double bv = 0.0;
  if (sz - skz >= 0.0) {
    st = kinrx::FlashState::AllLiquid;
  } else if (szk - sz <= 0.0) {
    st = kinrx::FlashState::AllVapour;
    bv = 1.0;
  } else {
    double blo = 0.0, bhi = 1.0, bb = 0.5;
    for (int it = 0; it < 200; ++it) {
      double fb = 0.0, dfb = 0.0;
      for (std::size_t i = 0; i < nn; ++i) {
        const double ti = 1.0 - k[i], q = 1.0 / (1.0 - bb * ti);
        fb += z[i] * ti * q;
        dfb += z[i] * ti * ti * q * q;
      }
      if (fb < 0.0)
        blo = bb;
      else
        bhi = bb;
      if (fb == 0.0 || bhi - blo <= 4e-16) break;
      double nb = dfb > 0.0 ? bb - fb / dfb : 0.5 * (blo + bhi);
      if (!(nb > blo && nb < bhi)) nb = 0.5 * (blo + bhi);
      if (nb == bb) break;
      bb = nb;
    }
    bv = bb;
  }
  const double be = bv;  // the effective fraction: 0, 1 or the root
  for (std::size_t i = 0; i < nn; ++i) {
    if (st == kinrx::FlashState::AllVapour) {
      y[i] = z[i];
      x[i] = z[i] / k[i];
    } else {
      x[i] = z[i] / (1.0 - be * (1.0 - k[i]));
      y[i] = k[i] * x[i];
    }
  }
  e = 0;
  QVM_THERMO(th, mixed, n, ids, x, y, t, p, propl, propv, wl, wv, wc, &w4d, &e);
  if (e != 0) {
    *ierr += e;
    return;
  }
  namespace pv_ = refhost::pv;
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < nn; ++i) {
    sx += x[i];
    sy += y[i];
    a[i] = wv[i];
    b[i] = wl[i];
  }
  // The phase words, and beta carried on past the bubble or dew point.
  if (st == kinrx::FlashState::AllVapour) {
    *sv = sy - 1.0;
    *sl = *sv;
    *beta = *sl - sx + 2.0;
  } else {
    *sl = sx - 1.0;
    *sv = *sl;
    *beta = st == kinrx::FlashState::AllLiquid ? sy - 1.0 - *sv : bv;
  }
  *fv = be * *f;
  *fl = *f - *fv;
  *tv = *tl = *t;
  *pv = *pl = *p;
  *hv = propv[pv_::kEnthalpy - 1];
  *vv = propv[pv_::kVolume - 1];
  *hl = propl[pv_::kEnthalpy - 1];
  *vl = propl[pv_::kVolume - 1];
  *h = be * *hv + (1.0 - be) * *hl;
  *v = be * *vv + (1.0 - be) * *vl;
}

}  // extern "C"

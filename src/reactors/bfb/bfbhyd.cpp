// BFBHYD: the hydrodynamic correlations of the two-phase bubbling bed.
//
// Local vector (n components, n+37 positions; the stream block and the
// properties it does not read are part of the gathered vector):
//   n+8 gas density rho_g, n+9 viscosity mu, n+10 superficial velocity u,
//   n+13 sphericity phi, n+14 particle density rho_p, n+15 particle
//   diameter dp, n+18 Archimedes number Ar, n+19 Reynolds number at
//   minimum fluidization Remf, n+20 minimum fluidization velocity umf,
//   n+21 voidage at minimum fluidization eps_mf, n+22 bubble-phase voidage
//   eps_b, n+23 orifice density Nor, n+24 multiplier cb0, n+25 initial
//   bubble diameter db0, n+26 multiplier cg, n+27 growth rate gb, n+28
//   bubble diameter db, n+29 multiplier cu, n+30 multiplier cr, n+31 rise
//   velocity ub, n+32 multiplier c_delta, n+33 bubble fraction delta, n+34
//   bed voidage eps, n+35 multiplier cx, n+36 exchange rate Kbe, n+37 bed
//   height H.  Of the derivatives only d db/dz is read.
//
// At the bed's first point, before the point rows, the five equations of
// the global quantities: the initial bubble diameter
// db0 = 1.295 (u/Nor)^0.4 / g^0.2 cb0 (SI), the Archimedes number, the
// Ergun relation at minimum fluidization, the Reynolds number at minimum
// fluidization and eps_mf = 0.586 phi^-0.72 Ar^-0.029 (rho_g/rho_p)^0.021.
// At every point: the bed voidage eps = eps_mf (1 - delta) + eps_b delta,
// the rise velocity ub = cu (u - umf) + cr 0.71 (g db)^0.5, the bubble
// fraction delta = c_delta (u - umf)/ub, the growth rate
// gb = cg 1.4 rho_p dp u/umf (centimetre-gram units) and the exchange rate
// Kbe = cx 0.11/db (db in m, Kbe per second).  After the first point the
// bubble diameter grows along the bed: db' = gb H.
//
// The powers of the correlations are the smoothed powers of the kinetic
// library with the shared threshold.  The two quotients (u/Nor and
// rho_g/rho_p) are evaluated in every mode as the product of the powers of
// numerator and denominator, the denominator's power taken with the
// advanced function when CFGOPT word 32 is 322, so that the values of 'J'
// are the derivatives of the residuals of 'R' also inside the smoothing
// band.
#include <cmath>

#include "common/shared_state.h"
#include "kinetics/extpow.h"
#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfbunits.h"

namespace kinrx::bfb {

namespace {

// Constants of the correlations held in single precision.
constexpr freal kG = static_cast<freal>(9.8f);
constexpr freal kC586 = static_cast<freal>(0.586f);
constexpr freal kC011 = static_cast<freal>(0.11f);

// The unit factors of the correlations.
struct HydUnits {
  freal kr, kre, kd, kg, kx, kar;
};

HydUnits hyd_units(const TubeGroup& g) {
  static constexpr UnitTerm kKr[] = {{"m/s", +1, true}, {"s", -1, true}, {"m", +1}, {"m/s", -1}, {"m/s", 0}};
  static constexpr UnitTerm kKRe[] = {{"kg/m3", +1}, {"m", +1}, {"m/s", +1}, {"cp", 0}};
  static constexpr UnitTerm kKd4[] = {{"m/s", -1}, {"m2", -1}, {"m/s", +1, true}, {"m2", +1, true}};
  static constexpr UnitTerm kKd5[] = {{"m", +1}, {"m", -1, true}};
  static constexpr UnitTerm kKg[] = {{"m", -1}, {"kg/m3", -1}, {"cm", +1, true}, {"g/cm3", +1, true}};
  static constexpr UnitTerm kKx[] = {{"m", +1},       {"m", -1},      {"m", -1},       {"m", -1},
                                     {"m3/kmol", +1}, {"kmol/h", +1}, {"m", -1, true}, {"s", +1, true}};
  static constexpr UnitTerm kKAr[] = {{"m", +1},       {"m", +1},     {"m", +1},
                                      {"kg/m3", +1},   {"kg/m3", +1}, {"m/s", +1, true},
                                      {"s", -1, true}, {"cp", -1},    {"cp", 0}};
  HydUnits u{};
  u.kr = std::sqrt(kG * unit_factor(kKr, g.lustd, g.luerr, g.nerr));
  u.kre = 1.0 / unit_factor(kKRe, g.lustd, g.luerr, g.nerr);
  const freal f4 = unit_factor(kKd4, g.lustd, g.luerr, g.nerr);
  const freal f5 = unit_factor(kKd5, g.lustd, g.luerr, g.nerr);
  u.kd = std::pow(f4, static_cast<freal>(0.4f)) * f5 / static_cast<freal>(1.295f) *
         static_cast<freal>(1.5785023f);
  u.kg = unit_factor(kKg, g.lustd, g.luerr, g.nerr);
  u.kx = unit_factor(kKx, g.lustd, g.luerr, g.nerr);
  u.kar = 1.0 / unit_factor(kKAr, g.lustd, g.luerr, g.nerr) / kG;
  return u;
}

struct Pow {
  freal v, d;  // value and derivative
};

// The smoothed power P(x, a), and P*(x, a) (advanced when asked).
Pow spow(freal x, freal a, bool advanced = false) {
  Pow r{0.0, 0.0};
  const fint deriv = kTrue;
  if (advanced)
    QVX_EXTPOW1A(&x, &a, &r.v, &r.d, &EPSPOW, &deriv);
  else
    QVX_EXTPOW1(&x, &a, &r.v, &r.d, &EPSPOW, &deriv);
  return r;
}

// Local positions.
struct Pos {
  fint rhog, mu, u, phi, rhop, dp, ar, remf, umf, emf, eb, nor, cb0, db0, cg, gb, db, cu, cr, ub, cdl, dl, eps, cx,
      kbe, H;
  explicit Pos(fint n)
      : rhog(n + 8), mu(n + 9), u(n + 10), phi(n + 13), rhop(n + 14), dp(n + 15), ar(n + 18), remf(n + 19),
        umf(n + 20), emf(n + 21), eb(n + 22), nor(n + 23), cb0(n + 24), db0(n + 25), cg(n + 26), gb(n + 27),
        db(n + 28), cu(n + 29), cr(n + 30), ub(n + 31), cdl(n + 32), dl(n + 33), eps(n + 34), cx(n + 35),
        kbe(n + 36), H(n + 37) {}
};

// Start values from the current vector.
void start_values(TubeGroup& g, const HydUnits& k, const Pos& q) {
  const Vec<freal> x = g.x;
  const freal u = x(q.u), nor = x(q.nor), cb0 = x(q.cb0), dp = x(q.dp), rhog = x(q.rhog), rhop = x(q.rhop);
  const freal mu = x(q.mu), phi = x(q.phi), cg = x(q.cg), cx = x(q.cx), cr = x(q.cr), cu = x(q.cu),
              cdl = x(q.cdl);
  const freal db0 = std::pow(u / nor, 0.4) * cb0 / k.kd;
  const freal ar = dp * dp * dp * rhog * (rhop - rhog) / (mu * mu * k.kar);
  const freal emf = kC586 * std::pow(phi, static_cast<freal>(-0.72f)) * std::pow(ar, static_cast<freal>(-0.029f)) *
                    std::pow(rhog / rhop, static_cast<freal>(0.021f));
  const freal e3 = emf * emf * emf;
  const freal a = 1.75 / (phi * e3);
  const freal b = 150.0 * (1.0 - emf) / (phi * phi * e3);
  const freal remf = (std::sqrt(4.0 * ar * a + b * b) - b) / (2.0 * a);
  const freal umf = k.kre * mu * remf / (rhog * dp);
  const freal gb = (u * 1.4 * rhop * dp * cg / k.kg) / umf;
  const freal kbe = (cx * kC011 / k.kx) / db0;
  const freal ub = 0.71 * k.kr * std::sqrt(db0) * cr + (u - umf) * cu;
  const freal dl = (u - umf) * cdl / ub;
  x(q.db0) = db0;
  x(q.db) = db0;
  x(q.ar) = ar;
  x(q.emf) = emf;
  x(q.remf) = remf;
  x(q.umf) = umf;
  x(q.ub) = ub;
  x(q.dl) = dl;
  x(q.gb) = gb;
  x(q.kbe) = kbe;
  x(q.eb) = 1.0;
  x(q.eps) = emf * (1.0 - dl) + dl;
}

}  // namespace

GroupSize bfbhyd_size(bool first, fint ncp) { return first ? GroupSize{10, 47} : GroupSize{6, 27 + ncp}; }

void BFBHYD(TubeGroup& g) {
  const HydUnits k = hyd_units(g);
  const Pos q(g.ncomp);
  if (g.mode == 'I') return start_values(g, k, q);
  RowWriter w(g);
  if (!w.works()) return w.finish_counts();
  const bool adv = g.cfgopt(32) == 322;
  const LocalIn x = local_values(g), xd = local_derivs(g);

  const freal rhog = x(q.rhog), mu = x(q.mu), u = x(q.u), phi = x(q.phi), rhop = x(q.rhop);
  const freal dp = x(q.dp), ar = x(q.ar), remf = x(q.remf), umf = x(q.umf), emf = x(q.emf);
  const freal eb = x(q.eb), dl = x(q.dl), ub = x(q.ub), db = x(q.db), gb = x(q.gb);
  const freal exc = u - umf;

  if (g.p == 1) {
    const freal nor = x(q.nor), cb0 = x(q.cb0);
    // Initial bubble diameter: Kd db0 - P(u, 0.4) P*(Nor, -0.4) cb0.
    const Pow pu = spow(u, 0.4), pn = spow(nor, -0.4, adv);
    w.row(k.kd * x(q.db0) - pu.v * pn.v * cb0);
    w.col(q.db0, k.kd);
    w.col(q.cb0, -pu.v * pn.v);
    w.col(q.u, -pu.d * cb0 * pn.v);
    w.col(q.nor, -pn.d * cb0 * pu.v);
    // Archimedes number: KAr mu^2 Ar - dp^3 rho_g (rho_p - rho_g).
    w.row(k.kar * mu * mu * ar - dp * dp * dp * rhog * (rhop - rhog));
    w.col(q.ar, k.kar * mu * mu);
    w.col(q.mu, 2.0 * k.kar * mu * ar);
    w.col(q.dp, -3.0 * dp * dp * rhog * (rhop - rhog));
    w.col(q.rhog, -dp * dp * dp * (rhop - 2.0 * rhog));
    w.col(q.rhop, -dp * dp * dp * rhog);
    // Ergun relation multiplied through by eps_mf^3 phi^2.
    const freal e2 = emf * emf, e3 = e2 * emf;
    w.row((1.75 * remf * remf - phi * e3 * ar) * phi + 150.0 * remf * (1.0 - emf));
    w.col(q.remf, 3.5 * phi * remf + 150.0 * (1.0 - emf));
    w.col(q.phi, 1.75 * remf * remf - 2.0 * phi * e3 * ar);
    w.col(q.emf, -150.0 * remf - 3.0 * phi * phi * e2 * ar);
    w.col(q.ar, -phi * phi * e3);
    // Reynolds number at minimum fluidization: KRe mu Remf - dp umf rho_g.
    w.row(k.kre * mu * remf - dp * umf * rhog);
    w.col(q.remf, k.kre * mu);
    w.col(q.mu, k.kre * remf);
    w.col(q.rhog, -umf * dp);
    w.col(q.dp, -umf * rhog);
    w.col(q.umf, -rhog * dp);
    // Voidage at minimum fluidization:
    // P(phi, 0.72) P(Ar, 0.029) eps_mf - 0.586 P(rho_g, 0.021) P*(rho_p, -0.021).
    const Pow pphi = spow(phi, 0.72), par = spow(ar, 0.029), pg = spow(rhog, 0.021), pp = spow(rhop, -0.021, adv);
    w.row(pphi.v * par.v * emf - kC586 * pg.v * pp.v);
    w.col(q.emf, pphi.v * par.v);
    w.col(q.phi, pphi.d * emf * par.v);
    w.col(q.ar, par.d * emf * pphi.v);
    w.col(q.rhog, -kC586 * pg.d * pp.v);
    w.col(q.rhop, -kC586 * pg.v * pp.d);
  }
  // Bed voidage.
  w.row(x(q.eps) - emf * (1.0 - dl) - eb * dl);
  w.col(q.eps, 1.0);
  w.col(q.emf, dl - 1.0);
  w.col(q.eb, -dl);
  w.col(q.dl, emf - eb);
  // Bubble rise velocity: ub - 0.71 Kr P(db, 0.5) cr - cu (u - umf).
  const freal cu = x(q.cu), cr = x(q.cr);
  const Pow pdb = spow(db, 0.5);
  w.row(ub - 0.71 * k.kr * pdb.v * cr - cu * exc);
  w.col(q.ub, 1.0);
  w.col(q.cu, -exc);
  w.col(q.u, -cu);
  w.col(q.umf, cu);
  w.col(q.cr, -0.71 * k.kr * pdb.v);
  w.col(q.db, -0.71 * k.kr * cr * pdb.d);
  // Bubble fraction: ub delta - c_delta (u - umf).
  const freal cdl = x(q.cdl);
  w.row(ub * dl - cdl * exc);
  w.col(q.dl, ub);
  w.col(q.cdl, -exc);
  w.col(q.u, -cdl);
  w.col(q.umf, cdl);
  w.col(q.ub, dl);
  // Bubble growth rate: Kg gb umf - 1.4 rho_p dp cg u.
  const freal cg = x(q.cg);
  w.row(k.kg * gb * umf - 1.4 * rhop * dp * cg * u);
  w.col(q.gb, k.kg * umf);
  w.col(q.umf, k.kg * gb);
  w.col(q.cg, -1.4 * rhop * dp * u);
  w.col(q.rhop, -1.4 * dp * cg * u);
  w.col(q.dp, -1.4 * rhop * cg * u);
  w.col(q.u, -1.4 * rhop * dp * cg);
  // Gas exchange rate: Kx db Kbe - 0.11 cx.
  const freal kbe = x(q.kbe);
  w.row(k.kx * db * kbe - kC011 * x(q.cx));
  w.col(q.kbe, k.kx * db);
  w.col(q.cx, -kC011);
  w.col(q.db, k.kx * kbe);
  if (g.p != 1) {
    // Bubble diameter profile: db' - gb H.
    const freal H = x(q.H);
    w.row(xd(q.db) - gb * H);
    w.col(q.gb, -H);
    w.col(q.H, -gb);
    w.dcol(q.db, 1.0, 0.0);
  }
  w.finish_counts();
}

}  // namespace kinrx::bfb

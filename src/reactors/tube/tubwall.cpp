// The tube wall: the heat-flux (or temperature-rise) polynomial of the
// flux- and temperature-driven heat balances, and the radiant fired tube
// with its flue gas, wall and coke layer.
#include <cmath>

#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

namespace {

// c·u·(c4 + c5·u + c6·u² + c7·u³) with its derivative by u and the powers
// of u that its coefficients multiply.
struct Poly {
  freal u, w, w1;
  Poly(freal uu, freal a4, freal a5, freal a6, freal a7)
      : u(uu),
        w(a4 + a5 * uu + a6 * uu * uu + a7 * uu * uu * uu),
        w1(a4 + 2.0 * a5 * uu + 3.0 * a6 * uu * uu + 4.0 * a7 * uu * uu * uu) {}
};

// The polynomial's columns: scale, axial position, offset, the four
// coefficients (positions of the group's local vector).
void poly_cols(RowWriter& w, const Poly& p, freal scale, fint iscale, fint iz, fint ioff, fint icoef) {
  w.col(iscale, -p.u * p.w);
  w.col(iz, -scale * p.w1);
  w.col(ioff, -scale * p.w1);
  freal up = p.u;
  for (fint k = 0; k < 4; ++k) {
    w.col(icoef + k, -scale * up);
    up *= p.u;
  }
}

}  // namespace

void TUBPOLY(TubeGroup& g) {
  const bool flux = g.cfgopt(4) == 41;
  if (g.mode == 'I') {
    // The flux to c3, or the temperature to the feed temperature plus c3.
    if (flux)
      g.x(12) = g.x(15);
    else
      g.x(8) = g.x(3) + g.x(15);
    return;
  }
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const LocalIn x = local_values(g);
  const Poly p(x(1) + x(14), x(16), x(17), x(18), x(19));
  const freal lhs = flux ? x(12) : x(8) - x(3);
  RowWriter w(g);
  w.row(lhs - x(15) - x(13) * p.u * p.w);
  if (flux) {
    w.col(12, 1.0);
  } else {
    w.col(8, 1.0);
    w.col(3, -1.0);
  }
  w.col(15, -1.0);
  poly_cols(w, p, x(13), 13, 1, 14, 16);
  w.finish(20);
}

namespace {

// The unit factors of the radiant wall.
struct WallUnits {
  freal fr, fv, fk;  // heat flux per kelvin, flux per temperature, conductivity
  freal a, b;        // T_K = a·T + b
};

WallUnits wall_units(const TubeGroup& g) {
  WallUnits u;
  u.fr = unit_factor({{"kcal/h m2 k", 0, true}, {"kcal/h", +1}, {"m", -1}, {"m", -1}, {"k", -1, true}}, g.lustd,
                     g.luerr, g.nerr);
  u.fv = unit_factor({{"kcal/h m2 K", 0}, {"kcal/h", +1}, {"m", -1}, {"m", -1}, {"k", -1}}, g.lustd, g.luerr,
                     g.nerr);
  u.fk = unit_factor({{"W/m K", 0}, {"kcal/h", +1}, {"m", -1}, {"k", -1}}, g.lustd, g.luerr, g.nerr);
  freal ok = 0.0, oh = 0.0;
  const freal fkel = unit_factor({{"K", 0, true}}, g.lustd, g.luerr, g.nerr, &ok);
  const freal fh = unit_factor({{"c", 0}}, g.lustd, g.luerr, g.nerr, &oh);
  u.a = fh / fkel;
  u.b = (oh - ok) / fkel;
  return u;
}

// A default given in `unit`, in the host unit of its class.
freal host_default(const TubeGroup& g, freal v, std::string_view unit) {
  return v / unit_factor({{unit, 0, true}, {unit, +1}}, g.lustd, g.luerr, g.nerr);
}

constexpr freal kPi7 = 3.1415926;
constexpr freal kSigma = 4.8783;  // Stefan-Boltzmann in kcal/h m2 K4, times 1e8

void radwall_start(TubeGroup& g, const WallUnits& un) {
  Vec<freal> x = g.x;
  x(30) = 0.0;
  x(12) = 0.0;
  x(13) = x(5);
  x(11) = 0.0;
  for (fint k = 14; k <= 17; ++k) x(k) = 0.0;
  x(21) = 1.0;
  x(23) = 0.0;
  x(18) = 0.55;
  x(19) = 0.6;
  x(20) = host_default(g, 0.25, "m");
  x(24) = host_default(g, 10.0, "kcal/h m2 K");
  x(25) = host_default(g, 23.22, "kcal/h m K");
  x(26) = host_default(g, 0.005957, "kcal/h m K");
  x(22) = x(5);
  const Poly p(x(1) + x(12), x(14), x(15), x(16), x(17));
  const freal tg = x(13) + x(11) * p.u * p.w;
  x(27) = tg;
  const freal tgk = un.a * tg + un.b;
  x(28) = 1e-4 * tgk * tgk;
  x(29) = x(28) * x(28);
  x(37) = x(5) + 2.0 * (tg - x(5)) / 3.0;
  x(31) = (un.b + un.a * x(37)) * x(21);
  x(32) = 1e-4 * x(31) * x(31);
  x(33) = x(32) * x(32);
  const freal K = kSigma * x(18) * x(19) * x(20);
  x(34) = K * (x(29) - x(33)) / (kPi7 * x(2)) / un.fr;
  x(35) = (tg - x(37)) * x(24);
  x(9) = x(34) + x(35);
  x(38) = x(5) + (tg - x(5)) / 3.0;
  x(39) = x(38);
}

}  // namespace

void RADWALL(TubeGroup& g) {
  const WallUnits un = wall_units(g);
  if (g.mode == 'I') {
    radwall_start(g, un);
    return;
  }
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  const freal a = un.a, b = un.b;
  RowWriter w(g);
  // 1: the flue-gas temperature profile.
  const Poly p(x(1) + x(12), x(14), x(15), x(16), x(17));
  w.row(x(27) - x(13) - x(11) * p.u * p.w);
  w.col(27, 1.0);
  w.col(13, -1.0);
  poly_cols(w, p, x(11), 11, 1, 12, 14);
  // 2, 3: (T_gK/100)^4 by squaring twice.
  const freal tgk = a * x(27) + b;
  w.row(x(28) - 1e-4 * tgk * tgk);
  w.col(27, -2e-4 * a * tgk);
  w.col(28, 1.0);
  w.row(x(29) - x(28) * x(28));
  w.col(28, -2.0 * x(28));
  w.col(29, 1.0);
  // 4: front-face temperature, phi times the outside wall in kelvin.
  w.row(x(31) - (a * x(37) + b) * x(21));
  w.col(31, 1.0);
  w.col(37, -a * x(21));
  w.col(21, -(a * x(37) + b));
  // 5, 6: (T_ff/100)^4.
  w.row(x(32) - 1e-4 * x(31) * x(31));
  w.col(31, -2e-4 * x(31));
  w.col(32, 1.0);
  w.row(x(33) - x(32) * x(32));
  w.col(32, -2.0 * x(32));
  w.col(33, 1.0);
  // 7: total flux = radiant + convective.
  w.row(x(9) - x(34) - x(35));
  w.col(9, 1.0);
  w.col(34, -1.0);
  w.col(35, -1.0);
  // 8: radiant exchange per unit length.
  const freal K = kSigma * x(18) * x(19) * x(20), dl = x(29) - x(33);
  w.row(kPi7 * un.fr * x(34) * x(2) - K * dl);
  w.col(34, kPi7 * un.fr * x(2));
  w.col(2, kPi7 * un.fr * x(34));
  w.col(18, -kSigma * x(19) * x(20) * dl);
  w.col(19, -kSigma * x(18) * x(20) * dl);
  w.col(20, -kSigma * x(18) * x(19) * dl);
  w.col(33, K);
  w.col(29, -K);
  // 9: outside convection.
  w.row(un.fv * x(35) - (x(27) - x(37)) * x(24));
  w.col(35, un.fv);
  w.col(24, -(x(27) - x(37)));
  w.col(27, -x(24));
  w.col(37, x(24));
  // 10: conduction through the wall.
  const freal lw = std::log(x(2) / x(3));
  w.row(lw * x(2) * x(9) * un.fk - 2.0 * x(25) * (x(37) - x(38)));
  w.col(9, x(2) * lw * un.fk);
  w.col(2, (lw + 1.0) * x(9) * un.fk);
  w.col(3, -(x(2) / x(3)) * x(9) * un.fk);
  w.col(25, -2.0 * (x(37) - x(38)));
  w.col(37, -2.0 * x(25));
  w.col(38, 2.0 * x(25));
  // 11: conduction through the coke layer.
  const freal dc = x(3) - 2.0 * x(36);
  const freal lc = std::log(x(3) / dc);
  w.row(lc * x(2) * x(9) * un.fk - 2.0 * x(26) * (x(38) - x(39)));
  w.col(9, x(2) * lc * un.fk);
  w.col(2, lc * x(9) * un.fk);
  w.col(3, un.fk * x(2) * x(9) * (1.0 / x(3) - 1.0 / dc));
  w.col(36, 2.0 * un.fk * x(2) * x(9) / dc);
  w.col(26, -2.0 * (x(38) - x(39)));
  w.col(38, -2.0 * x(26));
  w.col(39, 2.0 * x(26));
  // 12: inside convection from the coke surface to the stream.
  w.row(x(2) * x(9) * un.fv - (x(39) - x(5)) * x(10) * dc);
  w.col(9, x(2) * un.fv);
  w.col(2, x(9) * un.fv);
  w.col(3, -x(10) * (x(39) - x(5)));
  w.col(36, 2.0 * x(10) * (x(39) - x(5)));
  w.col(10, -(x(39) - x(5)) * dc);
  w.col(39, -x(10) * dc);
  w.col(5, x(10) * dc);
  // 13: the running integral of the flue-gas temperature.
  if (g.p > 1) {
    w.row(xd(30) - x(27));
    w.col(27, -1.0);
    w.dcol(30, 1.0, 0.0);
  }
  w.finish(40);
}

}  // namespace kinrx

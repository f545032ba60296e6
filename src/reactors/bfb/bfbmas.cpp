// BFBMAS: the mole balances of the two-phase bubbling bed at one point.
//
// Local vector (n components, 5n+25 positions): 1-5 the gas mixture's
// stream scalars (only the molar flow F is read), 6..n+5 its mole
// fractions y, n+6 and n+7 its mean molecular weight and molar density
// (not read); n+8..n+12 the bubble phase's stream scalars (flow Fb),
// n+13..2n+12 its mole fractions yb, 2n+13 its mean molecular weight (not
// read), 2n+14 its molar density cb, 2n+15..3n+14 its net generation rates
// Rb; 3n+15..3n+19 the emulsion phase's scalars (flow Fe), 3n+20..4n+19 its
// mole fractions ye, 4n+20 (not read), 4n+21 its molar density ce,
// 4n+22..5n+21 its net generation rates Re; 5n+22 the bubble fraction delta,
// 5n+23 the exchange rate Kbe, 5n+24 the bed height H, 5n+25 the area A.
//
// With E_i = Kbe (ce ye_i - cb yb_i) and E = Kbe (ce - cb), at every point
// after the bed's first: the mixture flow split into the phases, the total
// and component balances of the bubble phase (its reactions in the
// fraction delta of the bed plus what the exchange brings) and of the
// emulsion phase (its reactions in 1 - delta, less what it gives to the
// bubbles), and the mixture composition as the flow-weighted mean of the
// phases.  At the first point, where the bed-bottom group fixes the bubble
// phase and the mixture, only the emulsion component balances.
//
// The balances are written in mole fractions: for any other stream basis
// the group writes nothing (the structure and start exports refuse such a
// configuration with a message).
#include "reactors/bfb/bfbgroups.h"

namespace kinrx::bfb {

GroupSize bfbmas_size(bool first, fint n, fint ncp) {
  if (first) return {n, n * (10 + 2 * ncp)};
  return {3 * n + 3, 17 + 28 * n + 2 * ncp + 4 * n * ncp};
}

void BFBMAS(TubeGroup& g) {
  RowWriter w(g);
  const fint n = g.ncomp;
  if (!w.works() || g.cfgopt(26) != 261) return w.finish_counts();
  if (g.x.n > 0 && g.x.n < BFBMAS_NLOC(n)) {
    // Without the net generation rates the vector is shorter than the
    // balances read: refuse rather than read past it.
    if (g.nerr != nullptr) *g.nerr = 1;
    return w.finish_counts();
  }
  const LocalIn x = local_values(g), xd = local_derivs(g);
  // Local positions.
  const fint iF = 1, iFb = n + 8, icb = 2 * n + 14, iFe = 3 * n + 15, ice = 4 * n + 21;
  const fint idl = 5 * n + 22, ikbe = 5 * n + 23, iH = 5 * n + 24, iA = 5 * n + 25;
  auto iy = [&](fint i) { return 5 + i; };
  auto iyb = [&](fint i) { return n + 12 + i; };
  auto iRb = [&](fint i) { return 2 * n + 14 + i; };
  auto iye = [&](fint i) { return 3 * n + 19 + i; };
  auto iRe = [&](fint i) { return 4 * n + 21 + i; };

  const freal F = x(iF), Fb = x(iFb), Fe = x(iFe), cb = x(icb), ce = x(ice);
  const freal dl = x(idl), kbe = x(ikbe), H = x(iH), A = x(iA);
  const freal HA = H * A;
  const freal dFb = xd(iFb), dFe = xd(iFe);

  if (g.p != 1) {
    freal sb = 0.0, se = 0.0;
    for (fint i = 1; i <= n; ++i) {
      sb += x(iRb(i));
      se += x(iRe(i));
    }
    const freal E = kbe * (ce - cb);
    // Flow split.
    w.row(F - Fb - Fe);
    w.col(iF, 1.0);
    w.col(iFb, -1.0);
    w.col(iFe, -1.0);
    // Bubble total balance: Fb' - (Sb + E) delta H A.
    w.row(dFb - (sb + E) * dl * HA);
    w.col(idl, -(sb + E) * HA);
    w.col(ikbe, -(ce - cb) * dl * HA);
    w.col(ice, -kbe * dl * HA);
    w.col(icb, kbe * dl * HA);
    w.col(iA, -(sb + E) * dl * H);
    w.col(iH, -(sb + E) * dl * A);
    for (fint i = 1; i <= n; ++i) w.col(iRb(i), -dl * HA);
    w.dcol(iFb, 1.0, 0.0);
    // Emulsion total balance: Fe' - (Se (1 - delta) - E delta) H A.
    const freal gain = se * (1.0 - dl) - E * dl;
    w.row(dFe - gain * HA);
    w.col(idl, (se + E) * HA);
    w.col(ikbe, (ce - cb) * dl * HA);
    w.col(ice, kbe * dl * HA);
    w.col(icb, -kbe * dl * HA);
    w.col(iA, -gain * H);
    w.col(iH, -gain * A);
    for (fint i = 1; i <= n; ++i) w.col(iRe(i), (dl - 1.0) * HA);
    w.dcol(iFe, 1.0, 0.0);
    // Mixture composition.
    for (fint i = 1; i <= n; ++i) {
      const freal y = x(iy(i)), yb = x(iyb(i)), ye = x(iye(i));
      w.row(y * F - yb * Fb - ye * Fe);
      w.col(iF, y);
      w.col(iy(i), F);
      w.col(iFb, -yb);
      w.col(iyb(i), -Fb);
      w.col(iFe, -ye);
      w.col(iye(i), -Fe);
    }
    // Bubble component balances: yb' Fb + Fb' yb - (Rb + E_i) delta H A.
    for (fint i = 1; i <= n; ++i) {
      const freal yb = x(iyb(i)), ye = x(iye(i)), rb = x(iRb(i));
      const freal ei = kbe * (ce * ye - cb * yb);
      w.row(xd(iyb(i)) * Fb + dFb * yb - (rb + ei) * dl * HA);
      w.col(idl, -(rb + ei) * HA);
      w.col(ikbe, -(ce * ye - cb * yb) * dl * HA);
      w.col(ice, -ye * kbe * dl * HA);
      w.col(iye(i), -ce * kbe * dl * HA);
      w.col(icb, yb * kbe * dl * HA);
      w.col(iA, -(rb + ei) * dl * H);
      w.col(iH, -(rb + ei) * dl * A);
      w.col(iRb(i), -dl * HA);
      w.dcol(iyb(i), Fb, dFb + cb * kbe * dl * HA);
      w.dcol(iFb, yb, xd(iyb(i)));
    }
  }
  // Emulsion component balances: ye' Fe + Fe' ye - Re (1 - delta) H A + E_i delta H A.
  for (fint i = 1; i <= n; ++i) {
    const freal yb = x(iyb(i)), ye = x(iye(i)), re = x(iRe(i));
    const freal ei = kbe * (ce * ye - cb * yb);
    w.row(xd(iye(i)) * Fe + dFe * ye - re * (1.0 - dl) * HA + ei * dl * HA);
    w.col(idl, re * HA + ei * HA);
    w.col(ikbe, (ce * ye - cb * yb) * dl * HA);
    w.col(ice, ye * kbe * dl * HA);
    w.col(icb, -yb * kbe * dl * HA);
    w.col(iyb(i), -cb * kbe * dl * HA);
    w.col(iA, -re * (1.0 - dl) * H + ei * dl * H);
    w.col(iH, -re * (1.0 - dl) * A + ei * dl * A);
    w.col(iRe(i), -(1.0 - dl) * HA);
    w.dcol(iye(i), Fe, dFe + ce * kbe * dl * HA);
    w.dcol(iFe, ye, xd(iye(i)));
  }
  w.finish_counts();
}

}  // namespace kinrx::bfb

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
#include "reactors/bfb/bfbwriter.h"

namespace kinrx::bfb {

GroupSize bfbmas_size(bool first, fint n, fint ncp) {
  if (first) return {n, n * (10 + 2 * ncp)};
  return {3 * n + 3, 17 + 28 * n + 2 * ncp + 4 * n * ncp};
}

void BFBMAS(BedCall& c) {
  GroupWriter w(c);
  const fint n = c.ncomp;
  if (!w.works() || cfgword(c, 26) != 261) return write_nothing(c);
  if (c.nx > 0 && c.nx < BFBMAS_NLOC(n)) {
    // Without the net generation rates the vector is shorter than the
    // balances read: refuse rather than read past it.
    if (c.nerr != nullptr) *c.nerr = 1;
    return write_nothing(c);
  }
  // Local positions.
  const fint iF = 1, iFb = n + 8, icb = 2 * n + 14, iFe = 3 * n + 15, ice = 4 * n + 21;
  const fint idl = 5 * n + 22, ikbe = 5 * n + 23, iH = 5 * n + 24, iA = 5 * n + 25;
  auto iy = [&](fint i) { return 5 + i; };
  auto iyb = [&](fint i) { return n + 12 + i; };
  auto iRb = [&](fint i) { return 2 * n + 14 + i; };
  auto iye = [&](fint i) { return 3 * n + 19 + i; };
  auto iRe = [&](fint i) { return 4 * n + 21 + i; };

  const freal F = w.x(iF), Fb = w.x(iFb), Fe = w.x(iFe), cb = w.x(icb), ce = w.x(ice);
  const freal dl = w.x(idl), kbe = w.x(ikbe), H = w.x(iH), A = w.x(iA);
  const freal HA = H * A;
  const freal dFb = w.d(iFb), dFe = w.d(iFe);

  if (c.p != 1) {
    freal sb = 0.0, se = 0.0;
    for (fint i = 1; i <= n; ++i) {
      sb += w.x(iRb(i));
      se += w.x(iRe(i));
    }
    const freal E = kbe * (ce - cb);
    // Flow split.
    w.row(F - Fb - Fe);
    w.at(iF, 1.0);
    w.at(iFb, -1.0);
    w.at(iFe, -1.0);
    // Bubble total balance: Fb' - (Sb + E) delta H A.
    w.row(dFb - (sb + E) * dl * HA);
    w.at(idl, -(sb + E) * HA);
    w.at(ikbe, -(ce - cb) * dl * HA);
    w.at(ice, -kbe * dl * HA);
    w.at(icb, kbe * dl * HA);
    w.at(iA, -(sb + E) * dl * H);
    w.at(iH, -(sb + E) * dl * A);
    for (fint i = 1; i <= n; ++i) w.at(iRb(i), -dl * HA);
    w.dcol(iFb, 1.0);
    // Emulsion total balance: Fe' - (Se (1 - delta) - E delta) H A.
    const freal gain = se * (1.0 - dl) - E * dl;
    w.row(dFe - gain * HA);
    w.at(idl, (se + E) * HA);
    w.at(ikbe, (ce - cb) * dl * HA);
    w.at(ice, kbe * dl * HA);
    w.at(icb, -kbe * dl * HA);
    w.at(iA, -gain * H);
    w.at(iH, -gain * A);
    for (fint i = 1; i <= n; ++i) w.at(iRe(i), (dl - 1.0) * HA);
    w.dcol(iFe, 1.0);
    // Mixture composition.
    for (fint i = 1; i <= n; ++i) {
      const freal y = w.x(iy(i)), yb = w.x(iyb(i)), ye = w.x(iye(i));
      w.row(y * F - yb * Fb - ye * Fe);
      w.at(iF, y);
      w.at(iy(i), F);
      w.at(iFb, -yb);
      w.at(iyb(i), -Fb);
      w.at(iFe, -ye);
      w.at(iye(i), -Fe);
    }
    // Bubble component balances: yb' Fb + Fb' yb - (Rb + E_i) delta H A.
    for (fint i = 1; i <= n; ++i) {
      const freal yb = w.x(iyb(i)), ye = w.x(iye(i)), rb = w.x(iRb(i));
      const freal ei = kbe * (ce * ye - cb * yb);
      w.row(w.d(iyb(i)) * Fb + dFb * yb - (rb + ei) * dl * HA);
      w.at(idl, -(rb + ei) * HA);
      w.at(ikbe, -(ce * ye - cb * yb) * dl * HA);
      w.at(ice, -ye * kbe * dl * HA);
      w.at(iye(i), -ce * kbe * dl * HA);
      w.at(icb, yb * kbe * dl * HA);
      w.at(iA, -(rb + ei) * dl * H);
      w.at(iH, -(rb + ei) * dl * A);
      w.at(iRb(i), -dl * HA);
      w.dcol(iyb(i), Fb, dFb + cb * kbe * dl * HA);
      w.dcol(iFb, yb, w.d(iyb(i)));
    }
  }
  // Emulsion component balances: ye' Fe + Fe' ye - Re (1 - delta) H A + E_i delta H A.
  for (fint i = 1; i <= n; ++i) {
    const freal yb = w.x(iyb(i)), ye = w.x(iye(i)), re = w.x(iRe(i));
    const freal ei = kbe * (ce * ye - cb * yb);
    w.row(w.d(iye(i)) * Fe + dFe * ye - re * (1.0 - dl) * HA + ei * dl * HA);
    w.at(idl, re * HA + ei * HA);
    w.at(ikbe, (ce * ye - cb * yb) * dl * HA);
    w.at(ice, ye * kbe * dl * HA);
    w.at(icb, -yb * kbe * dl * HA);
    w.at(iyb(i), -cb * kbe * dl * HA);
    w.at(iA, -re * (1.0 - dl) * H + ei * dl * H);
    w.at(iH, -re * (1.0 - dl) * A + ei * dl * A);
    w.at(iRe(i), -(1.0 - dl) * HA);
    w.dcol(iye(i), Fe, dFe + ce * kbe * dl * HA);
    w.dcol(iFe, ye, w.d(iye(i)));
  }
  w.done();
}

}  // namespace kinrx::bfb

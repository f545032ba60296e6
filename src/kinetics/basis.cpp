// Concentration-basis conversions and the mixture mean (see basis.h).
#include "kinetics/basis.h"

namespace kinrx {

namespace {

// Every conversion is result = v * F^eF * P^eP * C^eC * M^eM * MW^eW with
// exponents -1, 0 or +1; one table row per basis code 261..265.
struct Conv {
  signed char e[4];  // F, P, C, mean molecular weight
  signed char ew;    // component molecular weight
};

constexpr Conv kMfbas[5] = {{{0, 0, 0, 0}, 0}, {{1, 0, 0, 0}, 0}, {{0, 0, 0, -1}, 1}, {{0, 0, 1, 0}, 0},
                            {{0, 1, 0, 0}, 0}};
constexpr Conv kBasmf[5] = {{{0, 0, 0, 0}, 0}, {{-1, 0, 0, 0}, 0}, {{0, 0, 0, 1}, -1}, {{0, 0, -1, 0}, 0},
                            {{0, -1, 0, 0}, 0}};
constexpr Conv kRlcmc[5] = {{{0, 0, 1, 0}, 0}, {{-1, 0, 1, 0}, 0}, {{0, 0, 1, 1}, -1}, {{0, 0, 0, 0}, 0},
                            {{0, -1, 1, 0}, 0}};
constexpr Conv kRlcpp[5] = {{{0, 1, 0, 0}, 0}, {{-1, 1, 0, 0}, 0}, {{0, 1, 0, 1}, -1}, {{0, 1, -1, 0}, 0},
                            {{0, 0, 0, 0}, 0}};

// The value and, for mode 'J', the exact partials by v, F, P, C and M.
// A partial by a multiplied quantity is formed from the other factors (not
// as result / q), so it stays exact where that quantity is zero.
void convert(const Conv (&table)[5], char mode, fint basis, freal mw, freal v, freal f, freal p, freal c,
             freal mwmix, freal& y, freal& d1, freal& d2, freal& d3, freal& d4, freal& d5) {
  const bool jac = mode == 'J';
  if ((mode != 'R' && !jac) || basis < BASIS_MFRAC || basis > BASIS_PRESSURE) return;
  const Conv& k = table[basis - BASIS_MFRAC];
  const freal q[4] = {f, p, c, mwmix};
  freal num = k.ew > 0 ? mw : 1.0;
  freal den = k.ew < 0 ? mw : 1.0;
  for (int i = 0; i < 4; ++i) {
    if (k.e[i] > 0) num *= q[i];
    if (k.e[i] < 0) den *= q[i];
  }
  y = v * num / den;
  if (!jac) return;
  freal* d[4] = {&d2, &d3, &d4, &d5};
  d1 = num / den;
  for (int i = 0; i < 4; ++i) {
    if (k.e[i] == 0) {
      *d[i] = 0.0;
    } else if (k.e[i] < 0) {
      *d[i] = -y / q[i];
    } else {
      freal other = k.ew > 0 ? mw : 1.0;
      for (int j = 0; j < 4; ++j)
        if (j != i && k.e[j] > 0) other *= q[j];
      *d[i] = v * other / den;
    }
  }
}

}  // namespace

void MFBAS(char mode, fint basis, freal mw, freal x, freal f, freal p, freal c, freal mwmix, freal& y, freal& dydx,
           freal& dydf, freal& dydp, freal& dydc, freal& dydm, fint /*flag: not read*/) {
  convert(kMfbas, mode, basis, mw, x, f, p, c, mwmix, y, dydx, dydf, dydp, dydc, dydm);
}

void BASMF(char mode, fint basis, freal mw, freal v, freal f, freal p, freal c, freal mwmix, freal& x, freal& dxdv,
           freal& dxdf, freal& dxdp, freal& dxdc, freal& dxdm) {
  convert(kBasmf, mode, basis, mw, v, f, p, c, mwmix, x, dxdv, dxdf, dxdp, dxdc, dxdm);
}

void RLCMC(char mode, fint basis, freal mw, freal v, freal f, freal p, freal c, freal mwmix, freal& cm, freal& dcdv,
           freal& dcdf, freal& dcdp, freal& dcdc, freal& dcdm) {
  convert(kRlcmc, mode, basis, mw, v, f, p, c, mwmix, cm, dcdv, dcdf, dcdp, dcdc, dcdm);
}

void RLCPP(char mode, fint basis, freal mw, freal v, freal f, freal p, freal c, freal mwmix, freal& pp, freal& dpdv,
           freal& dpdf, freal& dpdp, freal& dpdc, freal& dpdm) {
  convert(kRlcpp, mode, basis, mw, v, f, p, c, mwmix, pp, dpdv, dpdf, dpdp, dpdc, dpdm);
}

void MWMIX(char mode, fint basis, fint n, Vec<const freal> x, Vec<const freal> prop, freal& y, Vec<freal> dydx) {
  const bool jac = mode == 'J';
  if ((mode != 'R' && !jac) || basis < BASIS_MFRAC || basis > BASIS_PRESSURE) return;
  freal s0 = 0.0;
  if (basis == BASIS_WFRAC) {
    freal s1 = 0.0;
    for (fint i = 1; i <= n; ++i) {
      s0 += x(i);
      s1 += x(i) / prop(i);
    }
    y = s0 / s1;
    if (jac)
      for (fint i = 1; i <= n; ++i) dydx(i) = (1.0 - y / prop(i)) / s1;
    return;
  }
  freal sp = 0.0;
  for (fint i = 1; i <= n; ++i) {
    s0 += x(i);
    sp += prop(i) * x(i);
  }
  y = sp / s0;
  if (jac)
    for (fint i = 1; i <= n; ++i) dydx(i) = (prop(i) - y) / s0;
}

}  // namespace kinrx

// Thermodynamic and transport properties of the reference host: the
// pure-component correlations of components.tsv (see its README) and the
// services QVM_THERMO, G_QVM_THERMO (the same values with their exact
// derivatives along seeded directions, by forward-mode dual numbers through
// the same code), QVM_GETPHASE and QVM_THERMOP.
//
// Method ("IDEAL GAS" / "IDEAL LIQUID"):
// - vapour: ideal gas, v = R T / P; enthalpy and entropy from the NASA7 or
//   POLY4 polynomials, elements at 298.15 K as reference, so heats of
//   reaction follow from the enthalpies; viscosity by Chapman-Enskog with
//   the Lennard-Jones pair (Neufeld collision integral; the GRI pairs of
//   polar molecules with the Brokaw dipole term 0.2 d^2 / T*), mixed by
//   Wilke; conductivity by Chung et al. (the modified Eucken relation for
//   a row without tc and omega), mixed by Wassiljewa with the Mason-Saxena
//   (Wilke) coefficients.  Polar gases come out high: steam by about 25 %.
// - liquid: ideal solution; molar volume from the DIPPR 105 density, else
//   Rackett with zra (through vl298 where given), else vl298; enthalpy =
//   ideal-gas enthalpy minus the heat of vaporisation (DIPPR 106, else Watson from the value at tb; a
//   component without either enters as its ideal gas); heat capacity the
//   temperature derivative of that enthalpy; viscosity ln mu = sum x ln mu_i
//   and conductivity sum x k_i over the components that have the DIPPR
//   101 / 100 data.
// Compositions need not sum to one: every mean divides by the sum of the
// fractions, which must not be zero.  Components without transport data
// (the gas-only rows of the file) are left out of the transport means.
// The property vector layout is in refhost/propvec.h.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_props.h"
#include "refhost/components.h"
#include "refhost/dual.h"
#include "refhost/groups.h"
#include "refhost/faults.h"
#include "refhost/propvec.h"

namespace refhost {
namespace {

bool have(double v) { return std::isfinite(v); }
double or0(double v) { return std::isfinite(v) ? v : 0.0; }

using std::exp;
using std::log;
using std::pow;
using std::sqrt;

// The correlations are written once for plain values (S = double) and for
// dual numbers (S = Dual), which carry the derivatives along the seeded
// directions of G_QVM_THERMO.

template <class S>
const double* cp_coeffs(const Component& c, const S& t) {
  if (c.poly4) return c.lo;
  return val(t) < c.cp_tmid ? c.lo : c.hi;
}

// Antiderivatives of the POLY4 Cp/R and Cp/(R T).
template <class S>
S poly4_h(const double* a, const S& t) {
  return t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * (a[4] / 5)))));
}
template <class S>
S poly4_s(const double* a, const S& t) {
  return a[0] * log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * (a[4] / 4))));
}

// ln psat of DIPPR 101 and its temperature derivative.
template <class S>
void lnpsat101(const double* k, const S& t, S& lnp, S& dlnp) {
  double e = or0(k[4]);
  lnp = k[0] + k[1] / t + or0(k[2]) * log(t) + or0(k[3]) * pow(t, e);
  dlnp = -k[1] / (t * t) + or0(k[2]) / t + or0(k[3]) * e * pow(t, e - 1.0);
}

template <class S>
S t_ig_cp(const Component& c, const S& t) {
  const double* a = cp_coeffs(c, t);
  return kGasR * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))));
}

template <class S>
S t_ig_h(const Component& c, const S& t) {
  const double* a = cp_coeffs(c, t);
  if (c.poly4) return c.hf298 + kGasR * (poly4_h(a, t) - poly4_h(a, kTRef));
  return kGasR * (t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * (a[4] / 5))))) + a[5]);
}

template <class S>
S t_ig_s(const Component& c, const S& t) {
  const double* a = cp_coeffs(c, t);
  if (c.poly4) return c.s298 + kGasR * (poly4_s(a, t) - poly4_s(a, kTRef));
  return kGasR * (a[0] * log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * (a[4] / 4)))) + a[6]);
}

template <class S>
bool t_hvap(const Component& c, const S& t, S& dh, S& ddh) {
  if (have(c.hvap_tc) && have(c.hvap[0]) && have(c.hvap[1])) {
    S tr = t / c.hvap_tc;
    if (val(tr) >= 1.0) {
      dh = ddh = S(0.0);
      return true;
    }
    double b = c.hvap[1], cc = or0(c.hvap[2]), d = or0(c.hvap[3]);
    S e = b + tr * (cc + tr * d);
    S l = log(1.0 - tr);
    dh = c.hvap[0] * exp(e * l);
    ddh = dh * ((cc + 2.0 * d * tr) * l - e / (1.0 - tr)) / c.hvap_tc;
    return true;
  }
  if (have(c.hvaptb) && have(c.tb) && have(c.tc) && c.tb < c.tc) {
    S q = (1.0 - t / c.tc) / (1.0 - c.tb / c.tc);
    if (val(q) <= 0.0) {
      dh = ddh = S(0.0);
      return true;
    }
    dh = c.hvaptb * pow(q, 0.38);
    ddh = dh * 0.38 / q * (-1.0 / c.tc) / (1.0 - c.tb / c.tc);
    return true;
  }
  return false;
}

template <class S>
bool t_liquid_volume(const Component& c, const S& t, S& v) {
  if (have(c.dens[0]) && have(c.dens[1]) && have(c.dens[2]) && have(c.dens[3])) {
    S tau = 1.0 - t / c.dens[2];
    if (val(tau) < 0.0) tau = S(0.0);
    v = pow(c.dens[1], 1.0 + pow(tau, c.dens[3])) / c.dens[0];
    return val(v) > 0.0 && std::isfinite(val(v));
  }
  if (have(c.tc) && have(c.pc) && have(c.zra)) {
    auto rackett_exp = [&](const S& tt) {
      S tau = 1.0 - tt / c.tc;
      if (val(tau) < 0.0) tau = S(0.0);
      return pow(tau, 2.0 / 7.0);
    };
    // With a measured volume at 298.15 K the Rackett curve goes through it.
    if (have(c.vl298) && c.vl298 > 0.0 && kTRef < c.tc)
      v = c.vl298 * pow(c.zra, rackett_exp(t) - rackett_exp(S(kTRef)));
    else
      v = kGasR * c.tc / c.pc * pow(c.zra, 1.0 + rackett_exp(t));
    return val(v) > 0.0 && std::isfinite(val(v));
  }
  if (have(c.vl298) && c.vl298 > 0.0) {
    v = S(c.vl298);
    return true;
  }
  return false;
}

// Above the correlation's upper limit ln psat continues linearly in 1/T
// (Clausius-Clapeyron with the slope at the limit), so that the value of a
// supercritical component stays finite.
template <class S>
bool t_vapour_pressure(const Component& c, const S& t, S& p) {
  if (!have(c.psat[0]) || !have(c.psat[1])) return false;
  S lnp, dlnp;
  if (have(c.psat_tmax) && val(t) > c.psat_tmax) {
    double tm = c.psat_tmax, lnpm = 0.0, dlnpm = 0.0;
    lnpsat101(c.psat, tm, lnpm, dlnpm);
    lnp = lnpm + (-tm * tm * dlnpm) * (1.0 / t - 1.0 / tm);
  } else {
    lnpsat101(c.psat, t, lnp, dlnp);
  }
  p = exp(lnp);
  return std::isfinite(val(p)) && val(p) > 0.0;
}

template <class S>
bool t_gas_viscosity(const Component& c, const S& t, S& mu) {
  if (!(c.lj_sigma > 0.0) || !(c.lj_epsk > 0.0)) return false;
  S ts = t / c.lj_epsk;
  S omega = 1.16145 * pow(ts, -0.14874) + 0.52487 * exp(-0.77320 * ts) + 2.16178 * exp(-2.43787 * ts);
  if (c.stockmayer) {
    // Reduced dipole d = mu_p^2 / (2 eps sigma^3), in CGS units.
    double dip = c.lj_dipole * 1e-18, eps = c.lj_epsk * 1.380649e-16, sig = c.lj_sigma * 1e-8;
    double d = dip * dip / (2.0 * eps * sig * sig * sig);
    omega += 0.2 * d * d / ts;
  }
  mu = 26.69e-7 * sqrt(c.mw * t) / (c.lj_sigma * c.lj_sigma * omega);
  return true;
}

template <class S>
bool t_liquid_viscosity(const Component& c, const S& t, S& mu) {
  if (!have(c.visl[0]) || !have(c.visl[1])) return false;
  mu = exp(c.visl[0] + c.visl[1] / t + or0(c.visl[2]) * log(t) + or0(c.visl[3]) * pow(t, or0(c.visl[4])));
  return std::isfinite(val(mu)) && val(mu) > 0.0;
}

template <class S>
bool t_liquid_conductivity(const Component& c, const S& t, S& k) {
  if (!have(c.kl[0])) return false;
  k = c.kl[0] + t * (or0(c.kl[1]) + t * (or0(c.kl[2]) + t * (or0(c.kl[3]) + t * or0(c.kl[4]))));
  return std::isfinite(val(k)) && val(k) > 0.0;
}

}  // namespace

double ig_cp(const Component& c, double t) { return t_ig_cp(c, t); }
double ig_h(const Component& c, double t) { return t_ig_h(c, t); }
double ig_s(const Component& c, double t) { return t_ig_s(c, t); }
bool hvap(const Component& c, double t, double& dh, double& ddh) { return t_hvap(c, t, dh, ddh); }
bool liquid_volume(const Component& c, double t, double& v) { return t_liquid_volume(c, t, v); }
bool vapour_pressure(const Component& c, double t, double& p) { return t_vapour_pressure(c, t, p); }
bool gas_viscosity(const Component& c, double t, double& mu) { return t_gas_viscosity(c, t, mu); }
bool liquid_viscosity(const Component& c, double t, double& mu) { return t_liquid_viscosity(c, t, mu); }
bool liquid_conductivity(const Component& c, double t, double& k) { return t_liquid_conductivity(c, t, k); }

}  // namespace refhost

namespace {

using refhost::Component;
using refhost::Dual;
using refhost::kGasR;

// A linear map between SI values and the units asked for: host = a + b*si.
struct Lin {
  double a = 0.0, b = 1.0;
  template <class S>
  S to_host(const S& si) const { return a + b * si; }
  template <class S>
  S to_si(const S& host) const { return (host - a) / b; }
};

struct RefUnit {
  const char* name;
  double si;  // SI value of one of this unit
};

// The units service only knows named units; each quantity is asked for by
// the first of its names that the service knows.
bool resolve(const RefUnit* cands, int ncand, hint override_index, Lin& lin, std::string& err) {
  for (int k = 0; k < ncand; ++k) {
    hint ref = 0, e = 0;
    QVM_EUCINDEX(cands[k].name, &ref, &e, std::strlen(cands[k].name));
    if (e != 0) continue;
    hint host = override_index;
    if (host <= 0) {
      char label[16];
      e = 0;
      QVM_EUCDEF(cands[k].name, label, &host, &e, std::strlen(cands[k].name), sizeof label);
      if (e != 0) {
        err = std::string("no host unit of the class of \"") + cands[k].name + "\"";
        return false;
      }
    }
    double zero = 0.0, one = 1.0, r0 = 0.0, r1 = 0.0;
    e = 0;
    QVM_EUCX(&ref, &host, &zero, &r0, &e);
    QVM_EUCX(&ref, &host, &one, &r1, &e);
    if (e != 0 || !(r1 != r0)) {
      err = std::string("unit conversion from \"") + cands[k].name + "\" failed";
      return false;
    }
    lin.a = r0;
    lin.b = (r1 - r0) / cands[k].si;
    return true;
  }
  err = std::string("the units service knows no unit \"") + cands[0].name + "\"";
  return false;
}

constexpr RefUnit kUT[] = {{"K", 1.0}};
constexpr RefUnit kUP[] = {{"kPa", 1000.0}, {"Pa", 1.0}, {"atm", 101325.0}};
constexpr RefUnit kUH[] = {{"kJ/kmol", 1000.0}, {"kcal/kmol", 4184.0}, {"cal/gmol", 4184.0}};
constexpr RefUnit kUS[] = {{"kJ/kmol K", 1000.0}, {"kJ/kmol-K", 1000.0}, {"cal/gmol K", 4184.0}};
constexpr RefUnit kUV[] = {{"m3/kmol", 1.0}};
constexpr RefUnit kUMu[] = {{"cP", 1e-3}, {"Pa s", 1.0}};
constexpr RefUnit kUK[] = {{"W/m K", 1.0}};

struct Want {
  bool h = false, cp = false, mu = false, k = false;
};

struct Units {
  Lin t, p, h, s, v, mu, k;
};

using refhost::val;
using std::exp;
using std::log;
using std::pow;
using std::sqrt;

// Properties of one phase in SI, written into the vector in host units.
template <class S>
bool phase_props(bool vapour, const std::vector<const Component*>& comp, const S* x, const S& t, const S& p,
                 const Want& want, const Units& u, S* vec, std::string& err) {
  const std::size_t n = comp.size();
  for (int k = 0; k < refhost::pv::kLen; ++k) vec[k] = S(0.0);
  S sum(0.0);
  for (std::size_t i = 0; i < n; ++i) sum += x[i];
  if (!std::isfinite(val(sum)) || val(sum) == 0.0) {
    err = std::string("the ") + (vapour ? "vapour" : "liquid") + " fractions sum to zero";
    return false;
  }
  std::vector<S> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = x[i] / sum;

  S v(0.0), h(0.0), s(0.0), cp(0.0), mw(0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const Component& c = *comp[i];
    mw += y[i] * c.mw;
    S hv(0.0), dhv(0.0), vi(0.0);
    if (!vapour) {
      if (!refhost::t_liquid_volume(c, t, vi)) {
        if (val(y[i]) != 0.0) {
          err = "no liquid density data for " + c.abbr;
          return false;
        }
        vi = S(0.0);
      }
      v += y[i] * vi;
      if (!refhost::t_hvap(c, t, hv, dhv)) hv = dhv = S(0.0);
    }
    h += y[i] * (refhost::t_ig_h(c, t) - hv);
    cp += y[i] * (refhost::t_ig_cp(c, t) - dhv);
    S si = refhost::t_ig_s(c, t);
    S ps(0.0);
    if (!vapour && refhost::t_vapour_pressure(c, t, ps))
      si -= kGasR * log(ps / refhost::kPRef) + hv / t;
    else
      si -= kGasR * log(p / refhost::kPRef);
    if (val(y[i]) > 0.0) si -= kGasR * log(y[i]);
    s += y[i] * si;
  }
  if (vapour) v = kGasR * t / p;

  vec[refhost::pv::kZ - 1] = p * v / (kGasR * t);
  vec[refhost::pv::kVolume - 1] = u.v.to_host(v);
  vec[refhost::pv::kMolWeight - 1] = mw;
  if (want.h) {
    vec[refhost::pv::kEnthalpy - 1] = u.h.to_host(h);
    vec[refhost::pv::kEntropy - 1] = u.s.to_host(s);
  }
  if (want.cp) vec[refhost::pv::kHeatCapacity - 1] = u.s.to_host(cp);
  if (!want.mu && !want.k) return true;

  // Transport properties over the components that have the data.
  std::vector<S> mu(n, S(0.0)), kk(n, S(0.0));
  std::vector<char> ok(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Component& c = *comp[i];
    if (vapour) {
      if (refhost::t_gas_viscosity(c, t, mu[i])) {
        S cv = refhost::t_ig_cp(c, t) - kGasR;
        if (std::isfinite(c.tc) && std::isfinite(c.omega)) {
          // Chung et al. (1984): k = 3.75 psi R mu / M.
          S al = cv / kGasR - 1.5;
          double be = 0.7862 - 0.7109 * c.omega + 1.3168 * c.omega * c.omega;
          S z = 2.0 + 10.5 * (t / c.tc) * (t / c.tc);
          S psi = 1.0 + al * (0.215 + 0.28288 * al - 1.061 * be + 0.26665 * z) /
                            (0.6366 + be * z + 1.061 * al * be);
          kk[i] = 3.75 * psi * kGasR * mu[i] / c.mw;
        } else {
          kk[i] = mu[i] / c.mw * (1.32 * cv + 1.77 * kGasR);  // modified Eucken
        }
        ok[i] = 1;
      }
    } else {
      ok[i] = refhost::t_liquid_viscosity(c, t, mu[i]) && refhost::t_liquid_conductivity(c, t, kk[i]);
    }
  }
  S mumix(0.0), kmix(0.0), wsum(0.0);
  if (vapour) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!ok[i]) continue;
      S den(0.0);
      for (std::size_t j = 0; j < n; ++j) {
        if (!ok[j]) continue;
        double mi = comp[i]->mw, mj = comp[j]->mw;
        S q = 1.0 + sqrt(mu[i] / mu[j]) * std::pow(mj / mi, 0.25);
        den += y[j] * q * q / std::sqrt(8.0 * (1.0 + mi / mj));
      }
      if (val(den) == 0.0) continue;
      mumix += y[i] * mu[i] / den;
      kmix += y[i] * kk[i] / den;
      wsum += y[i];
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      if (!ok[i]) continue;
      mumix += y[i] * log(mu[i]);
      kmix += y[i] * kk[i];
      wsum += y[i];
    }
    if (val(wsum) != 0.0) {
      mumix = exp(mumix / wsum);
      kmix /= wsum;
    }
  }
  if (val(wsum) == 0.0) {
    err = std::string("no ") + (vapour ? "vapour" : "liquid") + " transport data for the components present";
    return false;
  }
  if (want.mu) vec[refhost::pv::kViscosity - 1] = u.mu.to_host(mumix);
  if (want.k) vec[refhost::pv::kConductivity - 1] = u.k.to_host(kmix);
  return true;
}

void fail(hint* ierr, std::string text) {
  *ierr += 1;
  refhost::set_props_error(std::move(text));
}

void put_field(char* dst, std::size_t n, std::string_view src) {
  std::size_t k = src.size() < n ? src.size() : n;
  std::memcpy(dst, src.data(), k);
  std::memset(dst + k, ' ', n - k);
}

// One property call, plain or with derivatives.  Failures are reported by
// the returned text ("" when the call succeeded).  +1 vapour, -1 liquid,
// any other phase code both phases.  The per-component arrays are written
// at depth 4 or more.
template <class S>
std::string thermo_eval(const hint* thermo, hint phase, hint n, const hint* ids, const S* xl, const S* xv,
                        const S& t, const S& p, S* propl, S* propv, S* w1, S* w2, S* w3) {
  namespace pv = refhost::pv;
  auto word = [&](int k) { return thermo[k - 1]; };
  if (word(pv::tMethod) > 0 && word(pv::tMethod) != pv::kMethodIdeal)
    return "unknown thermodynamic method " + std::to_string(word(pv::tMethod));
  if (n < 1) return "no components";
  std::vector<const Component*> comp(static_cast<std::size_t>(n));
  for (hint i = 0; i < n; ++i) {
    comp[static_cast<std::size_t>(i)] = refhost::component(ids[i]);
    if (comp[static_cast<std::size_t>(i)] == nullptr) return "no component with identifier " + std::to_string(ids[i]);
  }
  hint depth = word(pv::tDepth);
  if (depth < 1) depth = 2;
  Want want;
  want.h = depth >= 2;
  want.cp = word(pv::tWantCp) == 1;
  want.mu = word(pv::tWantMu) == 1;
  want.k = word(pv::tWantK) == 1;

  Units u;
  std::string err;
  bool ok = resolve(kUT, 1, word(pv::tUnitT), u.t, err) && resolve(kUP, 3, word(pv::tUnitP), u.p, err) &&
            resolve(kUV, 1, word(pv::tUnitV), u.v, err) &&
            (!(want.h || depth >= 4) || resolve(kUH, 3, word(pv::tUnitH), u.h, err)) &&
            (!(want.h || want.cp) || resolve(kUS, 3, word(pv::tUnitS), u.s, err)) &&
            (!want.mu || resolve(kUMu, 2, 0, u.mu, err)) && (!want.k || resolve(kUK, 1, 0, u.k, err));
  if (!ok) return err;
  S tk = u.t.to_si(t), pa = u.p.to_si(p);
  if (!(val(tk) > 0.0) || !(val(pa) > 0.0) || !std::isfinite(val(tk)) || !std::isfinite(val(pa)))
    return "temperature and pressure must be positive";
  if (phase != -1 && !phase_props(true, comp, xv, tk, pa, want, u, propv, err)) return err;
  if (phase != 1 && !phase_props(false, comp, xl, tk, pa, want, u, propl, err)) return err;
  if (depth >= 4) {
    for (std::size_t i = 0; i < comp.size(); ++i) {
      S ps(0.0);
      // A component without vapour-pressure data does not condense.
      w1[i] = refhost::t_vapour_pressure(*comp[i], tk, ps) ? ps / pa : S(1e10);
      w2[i] = S(1.0);
      w3[i] = u.h.to_host(refhost::t_ig_h(*comp[i], tk));
    }
  }
  return {};
}

// Seeded inputs and derivative outputs of G_QVM_THERMO: item k of
// direction d at word (k-1)*ld + d.
Dual seeded(double v, const double* seed, hint g, hint ld, hint item) {
  refhost::Derivs d(static_cast<std::size_t>(g));
  for (hint k = 0; k < g; ++k) d[static_cast<std::size_t>(k)] = seed[(item - 1) * ld + k];
  return Dual(v, std::move(d));
}
void scatter(const Dual* x, hint items, hint g, double* value, double* deriv, hint ld) {
  for (hint i = 0; i < items; ++i) {
    value[i] = x[i].v;
    for (hint k = 0; k < g; ++k) deriv[i * ld + k] = x[i].der(static_cast<std::size_t>(k));
  }
}

}  // namespace

extern "C" {

void QVM_THERMO(const hint* thermo, const hint* phase, const hint* n, const hint* ids, const double* xl,
                const double* xv, const double* t, const double* p, double* propl, double* propv, double* w1,
                double* w2, double* w3, double* w4, hint* ierr) {
  (void)w4;  // callers may pass a single word here; it is never used
  if (refhost::should_fail("QVM_THERMO")) {
    fail(ierr, "QVM_THERMO: injected failure");
    return;
  }
  std::string err = thermo_eval<double>(thermo, *phase, *n, ids, xl, xv, *t, *p, propl, propv, w1, w2, w3);
  if (!err.empty()) fail(ierr, "QVM_THERMO: " + err);
}

void G_QVM_THERMO(const hint* g, const hint* thermo, const hint* phase, const hint* n, const hint* ids,
                  const double* xl, const double* sxl, const hint* ldxl, const double* xv, const double* sxv,
                  const hint* ldxv, const double* t, const double* st, const hint* ldt, const double* p,
                  const double* sp, const hint* ldp, double* propl, double* dpropl, const hint* ldpl, double* propv,
                  double* dpropv, const hint* ldpv, double* w1, double* dw1, const hint* ldw1, double* w2, double* dw2,
                  const hint* ldw2, double* w3, double* dw3, const hint* ldw3, double* w4, hint* ierr) {
  namespace pv = refhost::pv;
  (void)w4;
  refhost::log_gthermo_call(*g);
  if (refhost::should_fail("G_QVM_THERMO")) {
    fail(ierr, "G_QVM_THERMO: injected failure");
    return;
  }
  const hint dirs = *g;
  if (dirs < 1 || dirs > QVM_MAXGROUP()) {
    fail(ierr, "G_QVM_THERMO: " + std::to_string(dirs) + " directions, the limit is " +
                   std::to_string(QVM_MAXGROUP()));
    return;
  }
  for (const hint* ld : {ldxl, ldxv, ldt, ldp, ldpl, ldpv, ldw1, ldw2, ldw3}) {
    if (*ld < dirs) {
      fail(ierr, "G_QVM_THERMO: a leading dimension below the direction count");
      return;
    }
  }
  const hint nc = *n < 0 ? 0 : *n;
  const std::size_t un = static_cast<std::size_t>(nc);
  std::vector<Dual> dxl(un), dxv(un), dpl(pv::kLen), dpv(pv::kLen), dw1v(un), dw2v(un), dw3v(un);
  for (hint i = 0; i < nc; ++i) {
    dxl[static_cast<std::size_t>(i)] = seeded(xl[i], sxl, dirs, *ldxl, i + 1);
    dxv[static_cast<std::size_t>(i)] = seeded(xv[i], sxv, dirs, *ldxv, i + 1);
  }
  Dual dt = seeded(*t, st, dirs, *ldt, 1), dp = seeded(*p, sp, dirs, *ldp, 1);
  std::string err = thermo_eval<Dual>(thermo, *phase, *n, ids, dxl.data(), dxv.data(), dt, dp, dpl.data(),
                                      dpv.data(), dw1v.data(), dw2v.data(), dw3v.data());
  if (!err.empty()) {
    fail(ierr, "G_QVM_THERMO: " + err);
    return;
  }
  if (*phase != -1) scatter(dpv.data(), pv::kLen, dirs, propv, dpropv, *ldpv);
  if (*phase != 1) scatter(dpl.data(), pv::kLen, dirs, propl, dpropl, *ldpl);
  hint depth = thermo[pv::tDepth - 1];
  if (depth >= 4) {
    scatter(dw1v.data(), nc, dirs, w1, dw1, *ldw1);
    scatter(dw2v.data(), nc, dirs, w2, dw2, *ldw2);
    scatter(dw3v.data(), nc, dirs, w3, dw3, *ldw3);
  }
}

// The one named phase code: both phases at once.
void QVM_GETPHASE(const char* name, hint* code, hint* ierr, hlen lname) {
  if (refhost::should_fail("QVM_GETPHASE")) {
    *ierr = 1;
    return;
  }
  std::string_view s(name, lname);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::string up;
  for (char c : s) up.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (up != "MIXED") {
    *ierr = 1;
    return;
  }
  *code = refhost::kPhaseMixed;
}

// Method names of the property codes that the summaries list.
void QVM_THERMOP(const char* name, const hint* one, const char* blank, const hint* code, char* method,
                 const hint* thermo, hint* ierr, hlen lname, hlen lblank, hlen lmethod) {
  (void)name;
  (void)one;
  (void)blank;
  (void)lname;
  (void)lblank;
  put_field(method, lmethod, "");
  if (refhost::should_fail("QVM_THERMOP")) {
    fail(ierr, "QVM_THERMOP: injected failure");
    return;
  }
  if (thermo[refhost::pv::tMethod - 1] > 0 && thermo[refhost::pv::tMethod - 1] != refhost::pv::kMethodIdeal) {
    fail(ierr, "QVM_THERMOP: unknown thermodynamic method");
    return;
  }
  const char* text = nullptr;
  switch (*code) {
    case 15: text = "IDEAL LIQUID"; break;
    case 16: text = "IDEAL GAS"; break;
    case 17: text = "IDEAL GAS LESS HEAT OF VAPORIZATION"; break;
    case 18: text = "IDEAL GAS"; break;
    case 23: text = "IDEAL LIQUID (RAOULT)"; break;
    case 24: text = "IDEAL GAS"; break;
    default: break;
  }
  if (text == nullptr) {
    fail(ierr, "QVM_THERMOP: unknown property code " + std::to_string(*code));
    return;
  }
  put_field(method, lmethod, text);
}

}  // extern "C"

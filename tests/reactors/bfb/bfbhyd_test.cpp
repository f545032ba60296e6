// The bubbling bed's hydrodynamic correlations: start values against hand
// calculations of the correlations at one state (in SI and in ENGLISH
// units), the residuals at the start values, and Jacobian values against
// central differences, also with arguments inside the smoothing band.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "reactors/bfb/bfb_harness.h"
#include "reactors/bfb/bfbgroups.h"

using namespace bfbtest;
using namespace kinrx::bfb;

namespace {

constexpr fint N = 2;
// Local positions (1-based) of the quantities the correlations use.
enum : fint {
  RHOG = N + 8, MU = N + 9, U = N + 10, DIAM = N + 11, AREA = N + 12, PHI = N + 13, RHOP = N + 14, DP = N + 15,
  AR = N + 18, REMF = N + 19, UMF = N + 20, EMF = N + 21, EB = N + 22, NOR = N + 23, CB0 = N + 24, DB0 = N + 25,
  CG = N + 26, GB = N + 27, DB = N + 28, CU = N + 29, CR = N + 30, UB = N + 31, CDL = N + 32, DL = N + 33,
  EPS = N + 34, CX = N + 35, KBE = N + 36, HBED = N + 37
};

// The state in SI units (kg/m3, Pa s, m/s, m, 1/m2).
struct State {
  double rhog = 1.2, mu = 1.8e-5, u = 0.5, phi = 0.8, rhop = 2500.0, dp = 2.0e-4, nor = 1000.0;
  double cb0 = 1.0, cg = 0.6, cu = 1.0, cr = 1.0, cdl = 1.0, cx = 1.0, H = 2.0, D = 1.5;
};

// The correlations by hand, in SI units, with the text's constants.
struct Hand {
  double ar, emf, remf, umf, db0, ub, dl, eps, gb, kbe_per_s;
};

Hand by_hand(const State& s) {
  const double g = static_cast<double>(9.8f);
  Hand h{};
  h.ar = g * std::pow(s.dp, 3) * s.rhog * (s.rhop - s.rhog) / (s.mu * s.mu);
  h.emf = 0.586 * std::pow(s.phi, -0.72) * std::pow(h.ar, -0.029) * std::pow(s.rhog / s.rhop, 0.021);
  // Ergun: Ar = 150 (1 - e) Re / (e^3 phi^2) + 1.75 Re^2 / (e^3 phi), by bisection.
  auto ergun = [&](double re) {
    const double e3 = h.emf * h.emf * h.emf;
    return 150.0 * (1.0 - h.emf) * re / (e3 * s.phi * s.phi) + 1.75 * re * re / (e3 * s.phi) - h.ar;
  };
  double lo = 0.0, hi = 1.0e6;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (ergun(mid) > 0.0 ? hi : lo) = mid;
  }
  h.remf = 0.5 * (lo + hi);
  h.umf = h.remf * s.mu / (s.rhog * s.dp);
  h.db0 = 1.295 * std::pow(s.u / s.nor, 0.4) / std::pow(g, 0.2) * s.cb0;
  h.ub = s.cu * (s.u - h.umf) + s.cr * 0.71 * std::sqrt(g * h.db0);
  h.dl = s.cdl * (s.u - h.umf) / h.ub;
  h.eps = h.emf * (1.0 - h.dl) + 1.0 * h.dl;
  h.gb = s.cg * 1.4 * (s.rhop / 1000.0) * (s.dp * 100.0) * s.u / h.umf;
  h.kbe_per_s = s.cx * 0.11 / h.db0;
  return h;
}

// Host units of a set: factors from SI.
struct Host {
  const char* set;
  double len;   // m per host length
  double rho;   // kg/m3 per host density
};
constexpr double kFt = 0.3048, kLb = 0.45359237;
const Host kSI{"SI", 1.0, 1.0};
const Host kEnglish{"ENGLISH", kFt, kLb / (kFt * kFt * kFt)};

// A local vector of the state in the host's units (viscosity in cP in
// both sets, velocity in host length per second, the exchange rate per
// hour).
std::vector<freal> local_of(const State& s, const Host& h) {
  std::vector<freal> x(static_cast<std::size_t>(BFBHYD_NLOC(N)), 0.0);
  auto set = [&](fint pos, double v) { x[static_cast<std::size_t>(pos - 1)] = v; };
  for (fint i = 1; i <= N + 7; ++i) set(i, 7.0 + static_cast<double>(i));  // not read
  set(RHOG, s.rhog / h.rho);
  set(MU, s.mu * 1000.0);
  set(U, s.u / h.len);
  set(DIAM, s.D / h.len);
  set(AREA, 0.785398 * s.D * s.D / (h.len * h.len));
  set(PHI, s.phi);
  set(RHOP, s.rhop / h.rho);
  set(DP, s.dp / h.len);
  set(N + 16, 3.0e4);
  set(N + 17, 5.0);
  set(NOR, s.nor * h.len * h.len);
  set(CB0, s.cb0);
  set(CG, s.cg);
  set(CU, s.cu);
  set(CR, s.cr);
  set(CDL, s.cdl);
  set(CX, s.cx);
  set(HBED, s.H / h.len);
  return x;
}

std::vector<fint> cfg(fint pow_method = 321) {
  std::vector<fint> c(40, 0);
  c[25] = 261;
  c[31] = pow_method;
  return c;
}

// One call on a single point (no other points: NCP 1, j 1).
GroupRun call(char mode, std::vector<freal>& x, bool first, const std::vector<fint>& cfgopt) {
  GroupRun out;
  std::vector<freal> xd(x.size(), 0.0);
  const std::vector<freal> ptcol = {-1.0, 1.0};
  TubeGroup c;
  c.mode = mode;
  c.ncp = 1;
  c.j = 1;
  c.p = first ? 1 : 2;
  c.cfgopt = Vec<const fint>(cfgopt.data(), static_cast<fint>(cfgopt.size()));
  c.ncomp = N;
  c.x = Vec<freal>(x.data(), static_cast<fint>(x.size()));
  c.xd = Vec<const freal>(xd.data(), static_cast<fint>(xd.size()));
  c.ptcol = Vec<const freal>(ptcol.data(), static_cast<fint>(ptcol.size()));
  wire(c, out, 100);
  BFBHYD(c);
  trim(out, c);
  return out;
}

double at(const std::vector<freal>& x, fint pos) { return x[static_cast<std::size_t>(pos - 1)]; }

}  // namespace

// Start values against the correlations by hand, in SI and in ENGLISH
// hosts: the same physical state gives the same physical results.
TEST(BfbHydrodynamics, StartValuesAgainstHandValues) {
  const State s;
  const Hand h = by_hand(s);
  ASSERT_GT(s.u, h.umf);
  for (const Host& host : {kSI, kEnglish}) {
    UnitSet units(host.set);
    std::vector<freal> x = local_of(s, host);
    const GroupRun r = call('I', x, true, cfg());
    SCOPED_TRACE(host.set);
    EXPECT_EQ(r.nerr, 0);
    EXPECT_NEAR(at(x, AR), h.ar, 1e-9 * h.ar);
    EXPECT_NEAR(at(x, EMF), h.emf, 1e-7 * h.emf);
    EXPECT_NEAR(at(x, REMF), h.remf, 1e-6 * h.remf);
    EXPECT_NEAR(at(x, UMF) * host.len, h.umf, 1e-6 * h.umf);
    EXPECT_NEAR(at(x, DB0) * host.len, h.db0, 1e-6 * h.db0);
    EXPECT_DOUBLE_EQ(at(x, DB), at(x, DB0));
    EXPECT_NEAR(at(x, UB) * host.len, h.ub, 1e-6 * h.ub);
    EXPECT_NEAR(at(x, DL), h.dl, 1e-6 * h.dl);
    EXPECT_NEAR(at(x, EPS), h.eps, 1e-6 * h.eps);
    EXPECT_DOUBLE_EQ(at(x, EB), 1.0);
    EXPECT_NEAR(at(x, GB), h.gb, 1e-6 * h.gb);
    EXPECT_NEAR(at(x, KBE), h.kbe_per_s * 3600.0, 1e-6 * h.kbe_per_s * 3600.0);  // per hour
  }
}

// The residuals vanish at the start values (to the rounding of the
// start values' single-precision exponents), and the growth row carries
// the growth rate: with db' = gb H it vanishes, with db' = 0 it is -gb H.
TEST(BfbHydrodynamics, ResidualsAtTheStartValues) {
  const State s;
  for (const Host& host : {kSI, kEnglish}) {
    UnitSet units(host.set);
    std::vector<freal> x = local_of(s, host);
    call('I', x, true, cfg());
    const GroupRun r = call('R', x, true, cfg());
    ASSERT_EQ(r.nrow, 10);
    // Scales of the rows: each residual against its largest term.
    const double scale[10] = {at(x, DB0) * 10.0, at(x, AR) * at(x, MU) * at(x, MU),
                              1.75 * at(x, REMF) * at(x, REMF) + 150.0 * at(x, REMF),
                              at(x, DP) * at(x, UMF) * at(x, RHOG), 1.0, 1.0, at(x, UB), at(x, UB),
                              at(x, GB) * at(x, UMF) * 100.0, 0.11};
    for (fint k = 0; k < 10; ++k) EXPECT_NEAR(r.f[k], 0.0, 1e-7 * scale[k]) << host.set << " row " << k + 1;
    const GroupRun later = call('R', x, false, cfg());
    ASSERT_EQ(later.nrow, 6);
    EXPECT_NEAR(later.f[5], -at(x, GB) * at(x, HBED), 1e-12);
    EXPECT_GT(at(x, GB), 0.0);
  }
}

// With u = umf the bubble fraction is 0 and the bed voidage eps_mf.
TEST(BfbHydrodynamics, NoExcessGas) {
  State s;
  const Hand h = by_hand(s);
  s.u = h.umf;
  std::vector<freal> x = local_of(s, kSI);
  call('I', x, true, cfg());
  // The start values take umf from this state's correlations, which do not
  // depend on u: the fraction is 0 to rounding.
  EXPECT_NEAR(at(x, DL), 0.0, 1e-6);
  EXPECT_NEAR(at(x, EPS), at(x, EMF), 1e-6);
}

// Pattern counts at the first and at a later point.
TEST(BfbHydrodynamics, PatternCounts) {
  for (fint ncp : {1, 2, 4}) {
    ElementCase e;
    e.fn = BFBHYD;
    e.nloc = BFBHYD_NLOC(N);
    e.ncomp = N;
    e.ncp = ncp;
    e.cfgopt = cfg();
    e.ptcol = ptcol_of(ncp);
    e.elem = element_of(local_of(State{}, kSI), ncp);
    e.first = true;
    GroupRun s = e.run('S', e.elem);
    EXPECT_EQ(s.nrow, 10);
    EXPECT_EQ(s.nnz, 47);
    for (fint c : s.jcol) EXPECT_GT(c, 0);
    e.first = false;
    s = e.run('S', e.elem);
    EXPECT_EQ(s.nrow, 6);
    EXPECT_EQ(s.nnz, 27 + ncp);
    for (fint k = 0; k < ncp; ++k) EXPECT_EQ(s.jcol[static_cast<std::size_t>(26 + 1 + k)], -DB);
    EXPECT_EQ(bfbhyd_size(false, ncp).nnz, 27 + ncp);
  }
}

// 'J' against central differences of 'R': a realistic state, one with the
// smoothing band wide enough to hold the velocity, gas density,
// sphericity and bubble diameter, and one with the orifice density and the
// particle density inside the default band; each with the standard and the
// advanced power functions, in SI and ENGLISH hosts.
TEST(BfbHydrodynamics, JacobianMatchesCentralDifferences) {
  struct Case {
    const char* name;
    double epspow;
    bool tiny_denominators;
  };
  const double saved = kinrx::EPSPOW;
  for (const Case& k : {Case{"realistic", 1e-4, false}, Case{"wide band", 2.0, false},
                        Case{"denominators in band", 1e-4, true}}) {
    for (const Host& host : {kSI, kEnglish}) {
      UnitSet units(host.set);
      for (fint method : {321, 322}) {
        kinrx::EPSPOW = k.epspow;
        std::vector<freal> base = local_of(State{}, host);
        call('I', base, true, cfg());
        base[DB - 1] *= 1.1;  // off the start values
        base[GB - 1] += 0.3;
        if (k.tiny_denominators) {
          base[NOR - 1] = 3.0e-5;
          base[RHOP - 1] = 6.0e-5;
        }
        // Two other points per element; the first, middle and last place.
        {
          const fint ncp = 2;
          for (fint j = 1; j <= ncp + 1; ++j) {
            for (bool first : {true, false}) {
              if (first && j != 1) continue;
              ElementCase e;
              e.fn = BFBHYD;
              e.nloc = BFBHYD_NLOC(N);
              e.ncomp = N;
              e.ncp = ncp;
              e.j = j;
              e.first = first;
              e.cfgopt = cfg(method);
              e.ptcol = ptcol_of(ncp);
              e.elem = element_of(base, ncp);
              kinrx_test::FdOptions opt;
              // Steps small enough to stay inside the band of a tiny
              // argument and large enough against rounding there.
              opt.step_floor = 1e-6;
              opt.rel_step = k.tiny_denominators ? 1e-4 : 1e-6;
              SCOPED_TRACE(std::string(k.name) + " " + host.set + " method " + std::to_string(method) + " NCP " +
                           std::to_string(ncp) + " j " + std::to_string(j) + (first ? " first point" : ""));
              const auto r = e.check(opt);
              EXPECT_TRUE(r.ok) << r.report;
            }
          }
        }
      }
    }
  }
  kinrx::EPSPOW = saved;
}

// The first point's initial-diameter and voidage rows are the products of
// the separate powers in 'R' too: with the orifice density inside the
// smoothing band, the residual uses the smoothed power of Nor, not that of
// u/Nor.
TEST(BfbHydrodynamics, QuotientsAsProductsInResiduals) {
  const double saved = kinrx::EPSPOW;
  kinrx::EPSPOW = 1e-4;
  std::vector<freal> x = local_of(State{}, kSI);
  x[NOR - 1] = 5.0e-5;  // inside the band; u/Nor = 1e4 outside it
  x[DB0 - 1] = 0.0;
  for (fint method : {321, 322}) {
    const GroupRun r = call('R', x, true, cfg(method));
    const double e = 1e-4, a = -0.4, nor = 5.0e-5, u = at(x, U);
    double pn;
    if (method == 322) {
      pn = std::pow(e, a) + a * std::pow(e, a - 1.0) * (nor - e);  // linear below the band
    } else {
      const double c2 = (a - 1.0) * std::pow(e, a - 2.0), c1 = (2.0 - a) * std::pow(e, a - 1.0);
      pn = nor * (c2 * nor + c1);  // odd quadratic patch
    }
    EXPECT_NEAR(r.f[0], -std::pow(u, 0.4) * pn, 1e-12 * std::pow(u, 0.4) * std::fabs(pn)) << method;
  }
  kinrx::EPSPOW = saved;
}

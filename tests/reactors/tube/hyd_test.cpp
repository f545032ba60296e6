// The tube's property blocks: hydraulics (PFRHYD and its two variants) and
// the reaction heat (PFRENT) through the central-difference harness over
// the configurations a tube can have, their side lists, the start values
// as a consistent state, the THERMO words restored, and the reaction heat
// at the inlet against the host's enthalpy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "reactors/tube/tube.h"
#include "reactors/tube/tube_harness.h"
#include "support/propblock.h"
#include "support/props.h"

namespace {

using namespace kinrx_test;
using kinrx::fint;

struct HydCase {
  fint cls, heat, film, coke, basis;
  const char* units;
  fint phase;
  bool smooth = false;  // empty tube: a smooth pipe at Re = 3e6
  std::string name() const {
    return "class " + std::to_string(cls) + " heat " + std::to_string(heat) + " film " + std::to_string(film) +
           " coke " + std::to_string(coke) + " basis " + std::to_string(basis) + " " + units + " phase " +
           std::to_string(phase) + (smooth ? " smooth at Re 3e6" : "");
  }
  std::vector<fint> cfgopt() const {
    std::vector<fint> c(40, 0);
    c[3] = heat;
    c[4] = cls;
    c[13] = film;
    c[25] = basis;
    c[28] = phase == 1 ? 291 : 292;
    c[32] = coke;
    return c;
  }
};

// A block with its side lists and the phase it is called with.
struct BlockRun : PropBlockRun {
  kinrx::PropBlockSizes sz;
  fint phase = 1;
  BlockRun(kinrx::PropBlock f, const kinrx::PropBlockSizes& z, std::vector<fint> cfg, std::vector<hint> comp,
           std::vector<double> mws)
      : PropBlockRun(f, z, std::move(comp), std::move(mws), z.sg), sz(z) {
    cfgopt = std::move(cfg);
  }
  void run(char mode, std::vector<double>& v) { PropBlockRun::run(mode, v, phase); }
  std::vector<double> residuals(std::vector<double> v) {
    run('R', v);
    return head(r, nrow);
  }
  std::vector<double> values(std::vector<double> v) {
    run('J', v);
    return head(j, nz);
  }
  std::string check(const std::vector<double>& v, FdOptions o = {}) { return PropBlockRun::check(v, phase, o).report; }
};

class TubeBlocks : public PropsFixture {
 protected:
  std::vector<hint> ids;
  std::vector<double> mw;
  void SetUp() override {
    PropsFixture::SetUp();
    ids = {load_component("H2"), load_component("CH4"), load_component("H2O")};
    mw.assign(3, 0.0);
    hint n = 3, ierr = 0;
    QVM_COMPMW(&n, ids.data(), mw.data(), &ierr);
  }
  // Temperatures in K given in the host unit set's temperature.
  static double tk(const char* units, double t) { return std::string(units) == "ENGLISH" ? t * 1.8 - 459.67 : t; }
  // The value list as the layout gathers it, the carried words zero.
  std::vector<double> hyd_values(const HydCase& c) const {
    const bool h43 = c.heat == 43, heat = h43 || c.film == 2, coke = h43 && c.coke == 332;
    const bool eng = std::string(c.units) == "ENGLISH";
    const double P = eng ? 40.0 : 300.0, V = c.phase == 1 ? (eng ? 300.0 : 19.4) : (eng ? 0.6 : 0.04);
    std::vector<double> v = {100.0, tk(c.units, 700.0), P, -4.0e4, V};
    const double x[3] = {0.2, 0.5, 0.3};
    for (int i = 0; i < 3; ++i) {
      const double s = c.basis == 262 ? 100.0 * x[i] : c.basis == 263 ? x[i] * mw[i] / 9.5
                     : c.basis == 264 ? x[i] / V : x[i];
      v.push_back(s);
    }
    v.insert(v.end(), {9.5, 1.0 / V, 9.5 / V, 0.03});
    if (heat) v.insert(v.end(), {0.12, 45.0});
    if (h43) v.push_back(0.031);
    v.insert(v.end(), {12.0, c.smooth ? 3.0e6 : 4.5e4, 0.1});
    if (coke) v.push_back(0.003);
    if (c.cls == 51) v.insert(v.end(), {c.smooth ? 0.0 : 1.0e-4, 35.0, c.smooth ? 0.0025 : 0.0046});
    if (c.cls == 52) v.insert(v.end(), {1.05, 0.95, 1800.0, 5.0e-3, 0.42, 2.2e3, 35.0, 2.5});
    if (c.cls == 56) v.insert(v.end(), {1800.0, 2.0e-4, 0.55, 80.0});
    if (h43) v.insert(v.end(), {0.8, 150.0, 1.1, 900.0});
    else if (heat) v.insert(v.end(), {0.8, 0.0, 0.0, 0.0});
    if (h43 && heat && c.film == 2) v.insert(v.end(), {0.0, 0.0, 0.0});
    return v;
  }
};

TEST_F(TubeBlocks, HydraulicsJacobianOverTheConfigurations) {
  std::vector<HydCase> cases;
  for (fint cls : {51, 52, 53, 56})
    for (fint heat : {41, 42, 43})
      for (fint film : {0, 2}) {
        if (heat == 43 && (cls == 56 || cls == 53)) continue;
        for (fint coke : heat == 43 ? std::vector<fint>{331, 332} : std::vector<fint>{331})
          cases.push_back({cls, heat, film, coke, 261, "SI", 1});
      }
  for (fint basis : {262, 263, 264}) cases.push_back({52, 43, 2, 332, basis, "SI", 1});
  cases.push_back({51, 43, 0, 332, 264, "ENGLISH", 1});
  cases.push_back({52, 41, 2, 331, 263, "ENGLISH", -1});
  cases.push_back({56, 42, 0, 331, 262, "SI", -1});
  // Surface temperature without film (word 14 = 1) is the case without it.
  cases.push_back({52, 42, 1, 331, 261, "SI", 1});
  // A smooth pipe above Re = 1.2e6, where the Colebrook logarithm is smoothed.
  cases.push_back({51, 41, 0, 331, 261, "SI", 1, true});
  cases.push_back({51, 43, 2, 332, 261, "ENGLISH", 1, true});
  for (const HydCase& c : cases) {
    refhost::set_unit_set(c.units);
    BlockRun b(kinrx::PFRHYD, kinrx::pfrhyd_sizes(c.cfgopt().data(), 3), c.cfgopt(), ids, mw);
    b.phase = c.phase;
    b.structure();
    ASSERT_EQ(b.nerr, 0) << c.name();
    std::vector<double> v = hyd_values(c);
    ASSERT_EQ(b.nsf, static_cast<fint>(v.size())) << c.name();
    ASSERT_EQ(b.nsg, b.sz.sg) << c.name();
    FdOptions o;
    o.rel_step = 1e-6;
    o.step_floor = 1e-3;
    o.rtol = 2e-6;
    o.atol = 1e-7;
    const std::string r = b.check(v, o);
    EXPECT_EQ(r, "") << c.name() << ":\n" << r;
    EXPECT_EQ(b.nerr, 0) << c.name();
    EXPECT_EQ(b.thermo[1], 4) << c.name();
    for (int word : {30, 55, 56}) EXPECT_EQ(b.thermo[word], -1) << c.name() << " THERMO word " << word + 1;
  }
  refhost::set_unit_set("SI");
}

}  // namespace

namespace {

TEST_F(TubeBlocks, HydraulicsSideListsOfTheTextsExamples) {
  // Empty tube, heat 41, no film, two components: 8 equations from 39 raw
  // pairs, 10 of them for the two mole fractions.
  const HydCase empty{51, 41, 0, 331, 261, "SI", 1};
  const std::vector<hint> two(ids.begin(), ids.begin() + 2);
  const std::vector<double> mw2(mw.begin(), mw.begin() + 2);
  BlockRun b(kinrx::PFRHYD, kinrx::pfrhyd_sizes(empty.cfgopt().data(), 2), empty.cfgopt(), two, mw2);
  b.structure();
  EXPECT_EQ(b.nsg, 8);
  EXPECT_EQ(b.nval - b.nsa / 2, 39);
  EXPECT_EQ(b.nsf, 19 - 2);
  EXPECT_EQ(kinrx::pfrhyd_length(empty.cfgopt().data(), 2), 19);
  // Packed tube, heat 43 with film: 15 equations, L = 34, the values list
  // three words longer than the layout's gather list.
  const HydCase packed{52, 43, 2, 331, 261, "SI", 1};
  BlockRun p(kinrx::PFRHYD, kinrx::pfrhyd_sizes(packed.cfgopt().data(), 2), packed.cfgopt(), two, mw2);
  p.structure();
  EXPECT_EQ(p.nsg, 15);
  EXPECT_EQ(kinrx::pfrhyd_length(packed.cfgopt().data(), 2), 34);
  EXPECT_EQ(p.nsf, 32);
  EXPECT_EQ(p.sz.sf, 32);
  // The gather list of the layout: E50..E53 (n + 7), E54, E55, E57, E58,
  // E56, E59, E60, E83 (8), the packed tube's 8 and E64, E65, E31, E66.
  EXPECT_EQ(p.nsf - (2 + 7 + 8 + 8 + 4), 3);
  // Every row the structure numbers is one of the equations.
  for (fint k = 0; k < p.nz; ++k) EXPECT_LE(p.row[k], 15);
}

TEST_F(TubeBlocks, HydraulicsStartValuesSolveTheirEquations) {
  // 'I' defines each quantity from the given stream, so that 'R' is zero
  // there; the Colebrook start is one pass of the relation, not its root.
  for (const HydCase& c : {HydCase{52, 43, 2, 332, 261, "SI", 1}, HydCase{52, 41, 0, 331, 264, "ENGLISH", 1},
                           HydCase{56, 42, 2, 331, 262, "SI", -1}, HydCase{53, 43, 0, 331, 261, "SI", 1},
                           HydCase{51, 43, 0, 332, 263, "SI", 1}}) {
    refhost::set_unit_set(c.units);
    BlockRun b(kinrx::PFRHYD, kinrx::pfrhyd_sizes(c.cfgopt().data(), 3), c.cfgopt(), ids, mw);
    b.phase = c.phase;
    b.structure();
    std::vector<double> v = hyd_values(c);
    // The start takes M and c as given: make them consistent first.
    std::vector<double> w = v;
    b.run('I', w);
    const std::vector<double> r = b.residuals(w);
    ASSERT_EQ(static_cast<fint>(r.size()), b.sz.sg) << c.name();
    // Rows (from 0): M, c, rho, mu, [k, Cp], [mu_w], u, Re, [Rep], [q, f], ...
    const bool h43 = c.heat == 43, heat = h43 || c.film == 2;
    const std::size_t iu = 4 + (heat ? 2 : 0) + (h43 ? 1 : 0), ire = iu + 1;
    const std::size_t ifr = ire + (c.cls == 52 ? 1 : 0) + 2;
    for (std::size_t k = 2; k < r.size(); ++k) {
      // The start takes the clean diameter for u and Re; the Colebrook start
      // is one pass of the relation, not its root.
      if (c.coke == 332 && h43 && (k == iu || k == ire)) continue;
      if (c.cls == 51 && k == ifr) continue;
      EXPECT_NEAR(r[k], 0.0, 1e-9 * (1.0 + std::fabs(w[0]))) << c.name() << " row " << k + 1;
    }
    // The viscosity the start puts in its place is the host's.
    EXPECT_NE(w[11], v[11]) << c.name();
    EXPECT_EQ(b.thermo[1], 4);
    for (int word : {30, 55, 56}) EXPECT_EQ(b.thermo[word], -1) << c.name() << " THERMO word " << word + 1;
  }
  refhost::set_unit_set("SI");
}

TEST_F(TubeBlocks, HydraulicsVariantsWithoutHeatTransfer) {
  for (const HydCase& c : {HydCase{51, 43, 2, 332, 261, "SI", 1}, HydCase{56, 41, 0, 331, 264, "SI", 1}}) {
    // TUBHYD: the tube's own class without heat transfer (heat and film
    // words are not read); PCKHYD: the packed tube whatever the class.
    HydCase plain = c;
    plain.heat = 41;
    plain.film = 0;
    HydCase packed = plain;
    packed.cls = 52;
    for (int k = 0; k < 2; ++k) {
      const kinrx::PropBlock fn = k == 0 ? kinrx::TUBHYD : kinrx::PCKHYD;
      const kinrx::PropBlockSizes sz =
          k == 0 ? kinrx::tubhyd_sizes(c.cfgopt().data(), 3) : kinrx::pckhyd_sizes(c.cfgopt().data(), 3);
      BlockRun b(fn, sz, c.cfgopt(), ids, mw);
      b.structure();
      std::vector<double> v = hyd_values(k == 0 ? plain : packed);
      ASSERT_EQ(b.nsf, static_cast<fint>(v.size())) << c.name() << " variant " << k;
      FdOptions o;
      o.step_floor = 1e-3;
      o.rtol = 2e-6;
      o.atol = 1e-7;
      const std::string r = b.check(v, o);
      EXPECT_EQ(r, "") << c.name() << " variant " << k << ":\n" << r;
      // THERMO word 2 is 1 around their host calls and restored.
      EXPECT_EQ(b.thermo[1], 4);
      if (k == 1) {
        // PCKHYD's start computes M and c from the composition and V.
        std::vector<double> w = v;
        w[8] = w[9] = 0.0;
        b.run('I', w);
        EXPECT_NEAR(w[9], 1.0 / v[4], 1e-14);
        for (double rr : b.residuals(w)) EXPECT_NEAR(rr, 0.0, 1e-7) << c.name();
      }
    }
  }
}

// PFRENT's values: feed F, T, P, h, v; point F, T, P, h, v; composition;
// M; c; Q_R.
std::vector<double> ent_values(const std::vector<double>& x, double hf, double qr) {
  std::vector<double> v = {100.0, 650.0, 300.0, hf, 18.0, 100.0, 700.0, 290.0, -3.0e4, 20.0};
  v.insert(v.end(), x.begin(), x.end());
  v.insert(v.end(), {9.5, 0.05, qr});
  return v;
}

TEST_F(TubeBlocks, ReactionHeatJacobianAndInletValue) {
  const std::vector<fint> cfg = HydCase{52, 41, 0, 331, 261, "SI", 1}.cfgopt();
  BlockRun b(kinrx::PFRENT, kinrx::pfrent_sizes(3), cfg, ids, mw);
  b.structure();
  ASSERT_EQ(b.nsf, 16);
  ASSERT_EQ(b.nsg, 1);
  const std::vector<double> x = {0.2, 0.5, 0.3};
  for (fint phase : {1, -1}) {
    b.phase = phase;
    const std::string r = b.check(ent_values(x, -4.0e4, 123.0), group_fd());
    EXPECT_EQ(r, "") << "phase " << phase << ":\n" << r;
  }
  // At the inlet (the feed's flow and composition) the reaction heat is
  // zero when the feed enthalpy is the host's at the feed T and P.
  b.phase = 1;
  std::array<double, 20> pl{}, pv{};
  std::vector<double> w1(3), w2(3), w3(3);
  double w4 = 0.0, t = 650.0, p = 300.0;
  hint th[75];
  for (hint& k : th) k = -1;
  th[1] = 2;
  hint ph = 1, n = 3, e = 0;
  QVM_THERMO(th, &ph, &n, ids.data(), x.data(), x.data(), &t, &p, pl.data(), pv.data(), w1.data(), w2.data(),
             w3.data(), &w4, &e);
  std::vector<double> v = ent_values(x, pv[2], 0.0);
  v[5] = v[0];
  EXPECT_NEAR(b.residuals(v)[0], 0.0, 1e-9 * std::fabs(100.0 * pv[2]));
  EXPECT_EQ(b.thermo[1], 4);
}

TEST_F(TubeBlocks, ReactionHeatJacobianTakesTheEnthalpyOfItsOwnPoint) {
  // A residual pass at one point and then the values at another: the
  // values are those the other point gives after its own residuals.
  const std::vector<fint> cfg = HydCase{52, 41, 0, 331, 261, "SI", 1}.cfgopt();
  BlockRun b(kinrx::PFRENT, kinrx::pfrent_sizes(3), cfg, ids, mw);
  b.structure();
  const std::vector<double> a = ent_values({0.2, 0.5, 0.3}, -4.0e4, 10.0);
  const std::vector<double> c = ent_values({0.6, 0.1, 0.3}, -2.0e4, 50.0);
  b.residuals(c);
  const std::vector<double> own = b.values(c);
  b.residuals(a);
  EXPECT_EQ(b.values(c), own);
}

}  // namespace

// The tube's assembly on the axial engine, with the tube's own groups and
// a small first-order rate group A -> B standing in for the kinetic block:
// request 7 against central differences of request 2 through the pattern
// over classes, heat balances, the film and the collocation shapes; the
// host's fixed count against variables minus equations; and a solved
// isothermal tube against the closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reactors/tube/tube.h"
#include "support/alloc_origin.h"
#include "support/fdcheck.h"
#include "support/props.h"
#include "tests/reactors/tube/tube_block.h"
#include "tests/reactors/tube/tube_cases.h"
#include "tests/reactors/tube/tube_driver.h"

namespace {

using namespace kinrx;
using namespace kinrx_test;

// Position of layout word (k, w) in group g's local vector (0: absent).
fint lpos(const AxialBlock& b, fint g, fint k, fint w = 1) {
  const fint p = b.VIDXTAB(k) + w - 1;
  for (fint i = b.GPTR(g); i < b.GPTR(g + 1); ++i)
    if (b.GIDX(i) == p) return i - b.GPTR(g) + 1;
  return 0;
}

double g_rate = 0.0;  // 1/h

// The stand-in rate group: g_A = -k C_A, g_B = k C_A, C_A the molar
// concentration of A (the stream value under basis 264, x c under 261).
void rate_group(AxialCall& c) {
  const AxialBlock& b = *c.blk;
  const fint n = b.NCOMP, basis = b.CFGOPT(26);
  const fint pa = lpos(b, 3, 51, 1), pc = lpos(b, 3, 53);
  const bool mf = basis == 261;
  if (c.mode == 'S') {
    c.rows = n;
    c.nnz = n * (mf ? 3 : 2);
    if (c.irow.n < c.nnz) {
      c.short_room = true;
      return;
    }
    fint k = 0;
    for (fint i = 1; i <= n; ++i) {
      c.irow(++k) = i;
      c.jcol(k) = lpos(b, 3, 77, i);
      c.irow(++k) = i;
      c.jcol(k) = pa;
      if (mf) {
        c.irow(++k) = i;
        c.jcol(k) = pc;
      }
    }
    return;
  }
  const double ca = mf ? c.x(pa) * c.x(pc) : c.x(pa);
  for (fint i = 1; i <= n; ++i) {
    const double nu = i == 1 ? -1.0 : i == 2 ? 1.0 : 0.0;
    const fint pg = lpos(b, 3, 77, i);
    if (c.mode == 'R') c.out(i) = c.x(pg) - nu * g_rate * ca;
    if (c.mode == 'I') c.x(pg) = nu * g_rate * ca;
    if (c.mode == 'J') {
      const fint k = (i - 1) * (mf ? 3 : 2);
      c.out(k + 1) = 1.0;
      c.out(k + 2) = -nu * g_rate * (mf ? c.x(pc) : 1.0);
      if (mf) c.out(k + 3) = -nu * g_rate * c.x(pa);
    }
  }
  if (c.mode == 'R') c.rows = n;
  if (c.mode == 'J') c.nnz = n * (mf ? 3 : 2);
}
void no_extended(AxialCall& c) {
  c.rows = 0;
  c.nnz = 0;
}

void standin_plan(const AxialBlock& b, AxialPlan& p) {
  const AxialGroup ext{"EXR", AxialKind::Extended, no_extended, false, false, AxialPhase::None, nullptr};
  const AxialGroup kin{"RATES", AxialKind::Flash, rate_group, true, true, AxialPhase::None, nullptr};
  tube_plan(b, p, ext, kin);
}

AxialFlags g_flags;
const AxialFamily kStandin = standin_of(TUBE_FAMILY, standin_plan, &g_flags);

struct Case {
  fint cls, heat, film, basis, ne, ncp;
  std::string name() const {
    return "class " + std::to_string(cls) + " heat " + std::to_string(heat) + " film " + std::to_string(film) +
           " basis " + std::to_string(basis) + " NE " + std::to_string(ne) + " NCP " + std::to_string(ncp);
  }
};

class TubeAssembly : public PropsFixture {
 protected:
  RxrFamilyGuard guard;
  TubeBlock b;

  // A tube of A = CH4 and B = C2H6 (any pair serves the stand-in rates)
  // with feed, geometry and the host's specifications placed.
  void build(const Case& k, double rate) {
    g_rate = rate;
    b.fam = &kStandin;
    b.components({"CH4", "C2H6"});
    b.cfgopt[3] = k.heat;
    b.cfgopt[4] = k.cls;
    b.cfgopt[8] = 4;
    b.cfgopt[9] = 3;
    b.cfgopt[13] = k.film;
    b.cfgopt[25] = k.basis;
    b.cfgopt[28] = 291;
    b.cfgopt[32] = 332;
    b.cfgopt[29] = k.cls == 52 || k.cls == 56 ? 1 : 0;
    b.assemble(k.ne, k.ncp);
    ASSERT_EQ(b.nerr, 0) << std_text();
    // Feed at 800 K and 2000 kPa, its enthalpy and volume from the host.
    std::vector<double> y = {0.6, 0.4};
    double t = 800.0, p = 2000.0;
    const std::vector<double> props = thermo_outputs(b.thermo.data(), 1, b.ids, y, y, t, p);
    b.feed = {100.0, t, p, props[20 + 2], props[20 + 1], y[0], y[1]};
    b.spec = {10.0, 0.1, 0.12, 0.0, 1200.0, 0.45, 0.005};
    b.start_sequence([&] { specify(k); });
  }
  // The host's specifications beyond the fresh vector: the roughness, the
  // radiant wall's parameters and coke thickness.
  void specify(const Case& k) {
    if (k.cls == 51) b.x[b.at(TE_ROUGH)] = 4.5e-5;
    if (k.heat == 43) {
      const std::vector<double> w = wall_values([](double v) { return v; }, 0.002);
      for (fint i = 1; i <= 16; ++i) b.x[b.at(TE_RADPAR, i)] = w[static_cast<std::size_t>(9 + i)];
      for (fint p = 1; p <= b.npts(); ++p) b.x[b.at(TE_RADPT, 10, p)] = 0.002;
    }
  }
};

// Request 7 against central differences of request 2, rows scaled.
FdResult block_fd(TubeBlock& b, const std::vector<double>& x, const std::vector<double>& jv) {
  return scaled_fd(x, b.rows(), b.cols(), jv, b.neq, [&](const std::vector<double>& v) { return b.residuals(v); });
}

class TubeAssemblyCases : public TubeAssembly, public ::testing::WithParamInterface<Case> {};

TEST_P(TubeAssemblyCases, ValuesMatchCentralDifferencesAndTheFixedCountMatches) {
  const Case k = GetParam();
  build(k, 0.3);
  // Variables minus equations is the host's fixed count.
  const std::vector<unsigned char> fx = b.fixed();
  fint nfix = 0;
  for (unsigned char v : fx) nfix += v;
  EXPECT_EQ(b.nvar - b.neq, nfix) << k.name();
  // Away from the start state, so that no derivative is zero by symmetry.
  std::vector<double> x = b.x;
  for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 0.01 * std::sin(0.37 * static_cast<double>(i));
  const std::vector<double> jv = b.jacobian(x);
  ASSERT_EQ(b.c.nerr, 0) << k.name() << std_text();
  const FdResult r = block_fd(b, x, jv);
  EXPECT_TRUE(r.ok) << k.name() << "\n" << r.report;
}

INSTANTIATE_TEST_SUITE_P(Configurations, TubeAssemblyCases,
                         ::testing::Values(Case{52, 41, 0, 261, 1, 1}, Case{52, 42, 0, 261, 3, 2},
                                           Case{52, 41, 2, 264, 2, 3}, Case{51, 42, 0, 264, 2, 2},
                                           Case{51, 43, 0, 261, 2, 2}, Case{52, 43, 2, 261, 1, 4},
                                           Case{56, 41, 0, 261, 2, 1}, Case{53, 42, 0, 262, 2, 2},
                                           Case{52, 41, 0, 263, 1, 10}),
                         [](const auto& i) { return "case" + std::to_string(i.index); });

TEST_F(TubeAssembly, IsothermalFirstOrderTubeFollowsTheClosedForm) {
  double last = 1.0;
  for (fint ne : {1, 2, 4}) {
    build(Case{51, 42, 0, 261, ne, 2}, 40.0);
    b.x[b.at(TE_DPMULT)] = 0.0;  // no pressure drop
    const double norm = newton(b);
    ASSERT_GE(norm, 0.0) << "singular or not square";
    ASSERT_LT(norm, 1e-8);
    // x_A(z) = x_A0 exp(-k c A L z / F) at every point.
    const double F = b.x[b.at(TE_FEED)], L = b.x[b.at(TE_LEN)];
    double err = 0.0;
    for (fint p = 1; p <= b.npts(); ++p) {
      const double z = b.x[b.at(TE_Z, 1, p)], c = b.x[b.at(TE_PTRHO, 1, p)], A = b.x[b.at(TE_AREA, 1, p)];
      const double want = 0.6 * std::exp(-40.0 * c * A * L * z / F);
      err = std::max(err, std::fabs(b.x[b.at(TE_PTX, 1, p)] - want));
      EXPECT_NEAR(b.x[b.at(TE_PT, 2, p)], 800.0, 1e-9);
    }
    EXPECT_LT(err, 2e-3) << ne;
    EXPECT_LT(err, last) << ne;
    last = err;
    // The outlet is the last point's stream.
    EXPECT_NEAR(b.x[b.at(TE_PRODX, 1)], b.x[b.at(TE_PTX, 1, b.npts())], 1e-12);
  }
}

TEST_F(TubeAssembly, WithoutReactionTheOutletIsTheFeed) {
  build(Case{51, 42, 0, 261, 2, 2}, 0.0);
  b.x[b.at(TE_DPMULT)] = 0.0;
  ASSERT_LT(newton(b), 1e-8);
  for (fint w = 1; w <= 5; ++w) EXPECT_NEAR(b.x[b.at(TE_PROD, w)], b.x[b.at(TE_FEED, w)], 1e-8 * std::fabs(b.x[b.at(TE_FEED, w)]));
  EXPECT_NEAR(b.x[b.at(TE_PRODX, 1)], 0.6, 1e-12);
}

}  // namespace

namespace {

TEST_F(TubeAssembly, CapacityCodesOfTheTubeAndNoAllocationInRequestsTwoAndSeven) {
  build(Case{52, 41, 2, 261, 2, 1}, 0.3);
  const fint need = b.nnz, liwk = b.liwk;
  // Exactly the need succeeds; one less, or none, returns 20 with it.
  for (fint cap : {need, need - 1, fint{0}}) {
    TubeBlock t = b;
    const auto [ir, jc] = t.structure_capped(cap);
    EXPECT_EQ(t.nerr, cap >= need ? 0 : 20) << cap << std_text();
    if (cap == need - 1) {
      EXPECT_EQ(t.nnz, need);
    } else if (cap == 0) {
      EXPECT_GE(t.nnz, need);  // counted without room: enough for the next call
    }
    for (std::size_t k = static_cast<std::size_t>(cap); k < ir.size(); ++k) {
      ASSERT_EQ(ir[k], -5) << cap;
      ASSERT_EQ(jc[k], -5) << cap;
    }
  }
  EXPECT_GT(liwk, 0);
  // The host's services allocate as they like; the library does not.
  EXPECT_EQ(b.request_allocations(), 0);
  EXPECT_EQ(b.c.nerr, 0);
}

}  // namespace

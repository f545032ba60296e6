// The bubbling bed's gas-property block: its pattern after the chain-rule
// elimination, Jacobian values against central differences for the stream
// bases and both phases in SI and ENGLISH hosts, the density row's values,
// start values, THERMO restored, and the refusal of a phase that is not
// one of vapour and liquid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfbprop.h"
#include "refhost/units.h"
#include "support/propblock.h"
#include "support/props.h"

using kinrx::fint;
using kinrx_test::PropBlockRun;

namespace {

using BfbGasProperties = kinrx_test::PropsFixture;

constexpr fint N = 3;
const double kMw[N] = {28.0134, 16.0425, 18.0153};

PropBlockRun block(fint basis = 261) {
  std::vector<fint> ids;
  for (const char* c : {"N2", "CH4", "H2O"}) ids.push_back(kinrx_test::load_component(c));
  // Room for the viscosity derivatives after the block's own words.
  PropBlockRun b(kinrx::bfb::BFBPROP, kinrx::bfb::bfbprop_sizes, ids, {kMw[0], kMw[1], kMw[2]}, 7, 2000);
  b.cfgopt[25] = basis;
  b.structure();
  EXPECT_EQ(b.nerr, 0);
  return b;
}

// V: F, T, P, h, V, the composition in the basis, M, c, rho, mu, u, ReD,
// Rep, D, A, dp.
std::vector<double> local(fint basis, double t, double p, double v) {
  const double x[N] = {0.5, 0.3, 0.2};
  const double F = 100.0;
  double m = 0.0;
  for (fint i = 0; i < N; ++i) m += x[i] * kMw[i];
  std::vector<double> l = {F, t, p, -5.0e4, v};
  for (fint i = 0; i < N; ++i) {
    const double s[] = {x[i], x[i] * F, x[i] * kMw[i] / m, x[i] / v, x[i] * p};
    l.push_back(s[basis - 261]);
  }
  for (double w : {m * 1.01, 1.02 / v, 0.9 * m / v, 0.025, 0.6, 3.0e4, 9.0, 1.5, 1.8, 2.0e-4}) l.push_back(w);
  return l;
}

}  // namespace

TEST_F(BfbGasProperties, PatternAfterTheElimination) {
  PropBlockRun b = block();
  EXPECT_EQ(b.nse, N);
  EXPECT_EQ(PropBlockRun::head(b.se, N), (std::vector<fint>{N + 6, N + 7, N + 8}));
  EXPECT_EQ(b.nsf, N + 15);
  EXPECT_EQ(b.nsg, 7);
  EXPECT_EQ(PropBlockRun::head(b.sg, 7), (std::vector<fint>{2 * N + 6, 2 * N + 7, 2 * N + 8, 2 * N + 9, 2 * N + 10,
                                                           2 * N + 11, 2 * N + 12}));
  EXPECT_EQ(b.nz, 2 * N + 26);
  EXPECT_EQ(b.nsa, 10 * N);
  EXPECT_EQ(b.nval, 12 * N + 23);
  // Positions in V: 1-5 stream, 6..n+5 basis values, then M, c, rho, mu, u,
  // ReD, Rep, D, A, dp.
  const fint M = N + 6, C = N + 7, RHO = N + 8, MU = N + 9, U = N + 10, RED = N + 11, REP = N + 12, D = N + 13,
             A = N + 14, DP = N + 15;
  std::vector<fint> rows, cols;
  auto add = [&](fint r, std::vector<fint> cs) {
    for (fint c : cs) {
      rows.push_back(r);
      cols.push_back(c);
    }
  };
  add(1, {6, 7, 8, M});
  add(2, {5, C});
  add(3, {M, C, RHO});
  add(4, {1, 2, 3, 6, 7, 8, M, C, MU});  // viscosity: T, P and all a mole fraction depends on
  add(5, {1, 5, U, A});
  add(6, {RHO, MU, U, RED, D});
  add(7, {RHO, MU, U, REP, DP});
  EXPECT_EQ(PropBlockRun::head(b.row, b.nz), rows);
  EXPECT_EQ(PropBlockRun::head(b.col, b.nz), cols);
}

// The density row rho - c M has the partials 1, -c, -M in the columns
// rho, M, c.
TEST_F(BfbGasProperties, DensityRowValues) {
  PropBlockRun b = block();
  std::vector<double> v = local(261, 650.0, 200.0, 27.0);
  b.run('J', v, 1);
  ASSERT_EQ(b.nerr, 0);
  const double m = v[N + 5], c = v[N + 6];
  std::vector<double> got;
  for (fint k = 0; k < b.nz; ++k)
    if (b.row[static_cast<std::size_t>(k)] == 3) got.push_back(b.j[static_cast<std::size_t>(k)]);
  EXPECT_EQ(got, (std::vector<double>{-c, -m, 1.0}));  // columns M, c, rho
}

TEST_F(BfbGasProperties, JacobianMatchesCentralDifferences) {
  struct Host {
    const char* set;
    double t, p, v;
  };
  for (const Host& h : {Host{"SI", 650.0, 200.0, 27.0}, Host{"ENGLISH", 700.0, 30.0, 415.0}}) {
    ASSERT_TRUE(refhost::set_unit_set(h.set));
    for (fint basis : {261, 262, 263, 264, 265}) {
      for (fint phase : {1, -1}) {
        PropBlockRun b = block(basis);
        kinrx_test::FdOptions opt;
        opt.atol = 1e-6;
        const auto r = b.check(local(basis, h.t, h.p, h.v), phase, opt);
        EXPECT_TRUE(r.ok) << h.set << " basis " << basis << " phase " << phase << "\n" << r.report;
        EXPECT_EQ(b.thermo[1], 4);
        EXPECT_EQ(b.thermo[55], -1);
      }
    }
  }
  refhost::set_unit_set("SI");
}

// Start values: the gas's mean weight, density and the host's viscosity,
// the velocity from the diameter (pi/4 as 0.7853975) and the Reynolds
// numbers; the residuals then vanish but for the velocity row, which
// measures the area variable against 0.7853975 D^2.
TEST_F(BfbGasProperties, StartValues) {
  PropBlockRun b = block();
  std::vector<double> v = local(261, 650.0, 200.0, 27.0);
  b.run('I', v, 1);
  ASSERT_EQ(b.nerr, 0);
  EXPECT_EQ(b.thermo[1], 4);
  const double x[N] = {0.5, 0.3, 0.2};
  double m = 0.0;
  for (fint i = 0; i < N; ++i) m += x[i] * kMw[i];
  const double F = v[0], V = v[4], D = v[N + 12], A = v[N + 13], dp = v[N + 14];
  EXPECT_NEAR(v[N + 5], m, 1e-12 * m);
  EXPECT_NEAR(v[N + 6], 1.0 / V, 1e-15);
  EXPECT_NEAR(v[N + 7], m / V, 1e-12);
  // The host's vapour viscosity at T, P and x.
  std::vector<fint> ids = b.ids;
  hint n = N, phase = 1, ierr = 0;
  double propl[20] = {}, propv[20] = {}, w1[N], w2[N], w3[N], w4 = 0.0, t = 650.0, p = 200.0;
  std::vector<fint> th = b.thermo;
  th[1] = 1;
  th[55] = 1;
  QVM_THERMO(th.data(), &phase, &n, ids.data(), x, x, &t, &p, propl, propv, w1, w2, w3, &w4, &ierr);
  const double mu = propv[9];
  EXPECT_NEAR(v[N + 8], mu, 1e-12 * mu);
  const double u = F * V / (0.7853975 * D * D) / 3600.0;  // m3/h over m2 into m/s
  EXPECT_NEAR(v[N + 9], u, 1e-12 * u);
  const double rho = m / V, pa_s = mu * 1e-3;
  EXPECT_NEAR(v[N + 10], D * rho * u / pa_s, 1e-9 * v[N + 10]);
  EXPECT_NEAR(v[N + 11], dp * rho * u / pa_s, 1e-9 * v[N + 11]);
  b.run('R', v, 1);
  EXPECT_EQ(b.nsg, 7);
  for (fint k : {0, 1, 2, 3, 5, 6}) EXPECT_NEAR(b.r[static_cast<std::size_t>(k)], 0.0, 1e-9) << k;
  EXPECT_NEAR(b.r[4], 3600.0 * (A - 0.7853975 * D * D) * u, 1e-9);
}

// A phase other than vapour or liquid: a box and the error word, the seven
// rows kept with the viscosity row 0, its values 0, the viscosity left.
TEST_F(BfbGasProperties, APhaseOtherThanVapourOrLiquidIsRefused) {
  PropBlockRun b = block();
  const std::vector<double> v0 = local(261, 650.0, 200.0, 27.0);
  for (char mode : {'R', 'J', 'I'}) {
    std::vector<double> v = v0;
    b.nerr = 0;
    b.nsg = 0;
    refhost::unit_attach_buffer(QVM_INT("ERR", 3));
    b.run(mode, v, 0);
    EXPECT_EQ(b.nerr, 1) << mode;
    EXPECT_EQ(b.thermo[1], 4);
    EXPECT_NE(err_text().find("reacting phase as vapour"), std::string::npos);
    if (mode == 'R') {
      EXPECT_EQ(b.nsg, 7);
      EXPECT_EQ(b.r[3], 0.0);
      EXPECT_NE(b.r[6], 0.0);
    } else if (mode == 'J') {
      for (fint k = 0; k < b.nz; ++k) {
        if (b.row[static_cast<std::size_t>(k)] == 4) {
          EXPECT_EQ(b.j[static_cast<std::size_t>(k)], 0.0);
        }
      }
    } else {
      EXPECT_EQ(v[N + 8], v0[N + 8]);
    }
  }
}

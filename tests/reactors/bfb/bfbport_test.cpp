// The bubbling bed's bed-bottom and bed-top groups on a point vector laid
// out block after block: counts, Jacobian values against central
// differences in SI and ENGLISH hosts, the identity conversion of mole
// fractions and the space velocity's units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reactors/bfb/bfb_harness.h"
#include "reactors/bfb/bfbgroups.h"
#include "refhost/units.h"

using namespace bfbtest;
using namespace kinrx::bfb;

namespace {

constexpr fint N = 3;

// Position table of a point vector: blocks end to end in entry order,
// stream blocks of five words, compositions of n, the rest one word each
// (the kinetic blocks of the phases have no words here; the port groups
// do not read them).
std::vector<fint> layout() {
  std::vector<fint> len(100, 1);
  for (fint k : {1, 5, 58, 74, 86}) len[k - 1] = 5;
  for (fint k : {2, 6, 59, 75, 87}) len[k - 1] = N;
  for (fint k = 78; k <= 85; ++k) len[k - 1] = 0;
  for (fint k = 90; k <= 97; ++k) len[k - 1] = 0;
  std::vector<fint> v(100, 0);
  v[0] = 1;
  for (fint k = 1; k < 100; ++k) v[k] = v[k - 1] + len[k - 1];
  return v;
}

struct PortCase {
  TubeGroupFn fn;
  std::vector<fint> vidx = layout();
  std::vector<fint> cfgopt = std::vector<fint>(40, 0);
  std::vector<freal> mw = {2.016, 28.01, 44.01};
  PortCase(TubeGroupFn g) : fn(g) { cfgopt[25] = 261; }

  fint nvl() const { return vidx[99] - 1; }
  fint pos(fint k, fint w = 1) const { return vidx[k - 1] + w - 1; }

  std::vector<freal> point() const {
    std::vector<freal> x(static_cast<std::size_t>(nvl()));
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 1.0 + 0.37 * static_cast<double>(i % 11) + 0.01 * static_cast<double>(i);
    return x;
  }

  GroupRun run(char mode, const std::vector<freal>& x0) const {
    std::vector<freal> x = x0;
    GroupRun out;
    TubeGroup c;
    c.mode = mode;
    c.cfgopt = Vec<const fint>(cfgopt.data(), static_cast<fint>(cfgopt.size()));
    c.ncomp = N;
    c.mwcomp = Vec<const freal>(mw.data(), static_cast<fint>(mw.size()));
    c.vidxtab = Vec<const fint>(vidx.data(), static_cast<fint>(vidx.size()));
    c.x = Vec<freal>(x.data(), static_cast<fint>(x.size()));
    wire(c, out, 1000);
    fn(c);
    trim(out, c);
    return out;
  }

  kinrx_test::FdResult check(const std::vector<freal>& x) const {
    const GroupRun s = run('S', x), j = run('J', x);
    EXPECT_EQ(j.nnz, s.nnz);
    return kinrx_test::check_jacobian(x, s.irow, s.jcol, j.jac, [&](const std::vector<freal>& v) { return run('R', v).f; });
  }
};

}  // namespace

TEST(BfbPorts, Counts) {
  const PortCase inl(BFBINL), out(BFBOUT);
  const auto x = inl.point();
  GroupRun s = inl.run('S', x);
  EXPECT_EQ(s.nrow, 2 * N + 17);
  EXPECT_EQ(s.nnz, 8 * N + 36);
  EXPECT_EQ(bfbinl_size(N).nnz, 8 * N + 36);
  for (fint c : s.jcol) EXPECT_TRUE(c >= 1 && c <= inl.nvl());
  s = out.run('S', x);
  EXPECT_EQ(s.nrow, N + 15);
  EXPECT_EQ(s.nnz, 6 * N + 35);
  EXPECT_EQ(bfbout_size(N).rows, N + 15);
  for (fint c : s.jcol) EXPECT_TRUE(c >= 1 && c <= out.nvl());
  for (char m : {'I', 'X'}) {
    EXPECT_EQ(inl.run(m, x).nrow + inl.run(m, x).nnz, 0);
    EXPECT_EQ(out.run(m, x).nrow + out.run(m, x).nnz, 0);
  }
}

TEST(BfbPorts, JacobianMatchesCentralDifferences) {
  for (const char* set : {"SI", "ENGLISH"}) {
    UnitSet units(set);
    for (TubeGroupFn g : {BFBINL, BFBOUT}) {
      const PortCase pc(g);
      const auto r = pc.check(pc.point());
      EXPECT_TRUE(r.ok) << set << (g == BFBINL ? " BFBINL" : " BFBOUT") << "\n" << r.report;
    }
  }
}

// With mole fractions as the stream basis the conversion is the identity:
// the component rows read feed (product) minus mixture, with the values
// 1, 0, 0, 0, 0, -1.
TEST(BfbPorts, MoleFractionRows) {
  for (TubeGroupFn g : {BFBINL, BFBOUT}) {
    const PortCase pc(g);
    const auto x = pc.point();
    const GroupRun s = pc.run('S', x), j = pc.run('J', x), r = pc.run('R', x);
    const fint kx = g == BFBINL ? 2 : 6;
    for (fint i = 1; i <= N; ++i) {
      const fint row = 5 + i;
      EXPECT_DOUBLE_EQ(r.f[row - 1], x[pc.pos(kx, i) - 1] - x[pc.pos(59, i) - 1]);
      std::vector<double> vals;
      for (std::size_t k = 0; k < s.irow.size(); ++k)
        if (s.irow[k] == row) vals.push_back(j.jac[k]);
      EXPECT_EQ(vals, (std::vector<double>{1, 0, 0, 0, 0, -1}));
    }
  }
}

// The space velocity is the feed's mass flow per bed mass per hour in any
// host: the same physical bed gives the same number in SI and ENGLISH
// units, and a host mass unit of tonnes scales the factor by 1e-3.
TEST(BfbPorts, SpaceVelocityUnits) {
  const PortCase pc(BFBOUT);
  auto x = pc.point();
  const double F = x[pc.pos(1) - 1], M = x[pc.pos(3) - 1], W = x[pc.pos(23) - 1];
  x[pc.pos(26) - 1] = F * M / W;
  const fint row = N + 14;
  for (const char* set : {"SI", "ENGLISH", "REFERENCE"}) {
    UnitSet units(set);
    EXPECT_NEAR(pc.run('R', x).f[row - 1], 0.0, 1e-12 * F * M) << set;
  }
  UnitSet units("SI");
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_MASS, "t"));
  EXPECT_NEAR(pc.run('R', x).f[row - 1], F * M - 1e-3 * F * M, 1e-12 * F * M);
}

// The emulsion carries no gas at the distributor; the area is pi/4 D^2 in
// the constant's single-precision form.
TEST(BfbPorts, BottomRows) {
  const PortCase pc(BFBINL);
  const auto x = pc.point();
  const GroupRun r = pc.run('R', x);
  EXPECT_DOUBLE_EQ(r.f[2 * N + 14], x[pc.pos(86) - 1]);
  const double d = x[pc.pos(20) - 1];
  EXPECT_DOUBLE_EQ(r.f[N + 9], x[pc.pos(21) - 1] - 0.7853981256484985 * d * d);
}

// The axial engine on a synthetic family: the whole block's pattern
// against central differences of its residuals, the solution against the
// closed form, the capacity codes with the counts they return, and the
// start pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frame/colloc.h"
#include "frame/rxr_family.h"
#include "refhost/unittab.h"
#include "support/alloc_count.h"
#include "support/dense_lu.h"
#include "support/fdcheck.h"
#include "support/rxr_call.h"
#include "tests/reactors/axial/axial_synth.h"

namespace {

using namespace kinrx;
using namespace kinrx_test;

// Host owns the arrays an AxialBlock points into. Its structure() fills the pattern, the counts
// and the side lists that residuals() and jacobian() then read, so it has to run first. Those two
// send a state through walk() and the engine's point routine and cut the result to the number of
// values written; the Newton solver and the first difference check build on them. The last test
// leaves walk() out: it puts the synthetic family into the tube's table entry and reaches the
// engine through requests 2 and 7.
constexpr fint kStdU = 61, kErrU = 62;
// Fills the integer arrays before a call; a word that still holds it afterwards counts as not
// written.
constexpr fint kGuard = -777777;

// The host's arrays of one synthetic block.
struct Host {
  Grid grid;
  AxialFamily fam = synth_family();
  fint cfgopt[40] = {};
  fint kinopt[15] = {};
  fint usrcls[410] = {};
  // One-based starts into gidx with a closing end: group 2 owns entries 2 to 4, the variables 2, 6
  // and 7, which are k, y and r.
  fint gptr[5] = {1, 2, 5, 8, 9};
  fint gidx[8] = {4, 2, 6, 7, 4, 6, 7, 5};
  fint vidx[3] = {1, 5, 8};
  fint gnzptr[5] = {}, sgrpw[4] = {}, saptr[5] = {}, scptr[5] = {}, septr[5] = {}, sfptr[5] = {}, sgptr[5] = {};
  std::vector<fint> irow, jcol, saidx, sbidx, scidx, sdidx, seidx, sfidx, sgidx, iwork;
  std::vector<double> rwork;
  fint nerr = 0;
  AxialBlock b;
  // nnz and liwk go both ways: the room offered before structure(), the room needed after it.
  fint nvar = 0, neq = 0, nnz = 0, liwk = 0;

  // The block keeps raw pointers into this object's arrays, vectors and nerr, so a copied or moved
  // Host would still work on the old one. Each list gets four guard words beyond the stated
  // capacity, which also gives capacity 0 something to check.
  Host(fint ne, fint ncp, fint cap, fint liw = 1000) : grid(make_grid(ne, ncp)) {
    cfgopt[28] = 291;
    for (auto* v : {&irow, &jcol, &saidx, &sbidx, &scidx, &sdidx, &seidx, &sfidx, &sgidx})
      v->assign(static_cast<std::size_t>(cap + 4), kGuard);
    iwork.assign(static_cast<std::size_t>(liw + 4), kGuard);
    rwork.assign(4000, 0.0);
    b.NVPT = 3;
    b.NGLB = 4;
    b.NVL = 7;
    b.CFGOPT = Vec<const fint>(cfgopt, 40);
    b.KINOPT = Vec<const fint>(kinopt, 15);
    b.USRCLS = Mat<const fint>(usrcls, 10, 41, 1, 0);
    b.VIDXTAB = Vec<const fint>(vidx, 3);
    b.GPTR = Vec<const fint>(gptr, 5);
    b.GIDX = Vec<const fint>(gidx, 8);
    b.L = {gnzptr, sgrpw, saptr, saidx.data(), sbidx.data(), scptr, scidx.data(), sdidx.data(),
           septr, seidx.data(), sfptr, sfidx.data(), sgptr, sgidx.data()};
    b.LIWK = liw;
    b.IWORK = iwork.data();
    b.LRWK = static_cast<fint>(rwork.size());
    b.RWORK = rwork.data();
    b.LUSTD = kStdU;
    b.LUERR = kErrU;
    b.NERR = &nerr;
    nnz = cap;
    liwk = liw;
    refhost::unit_attach_buffer(kStdU);
    refhost::unit_attach_buffer(kErrU);
  }
  // Both end nodes of an element count, so a boundary between elements is stored twice and tied by
  // continuity rows. Three elements with ncp 2 give 9 points.
  fint npts() const { return grid.ne * (grid.ncp + 1); }
  // After code 20 nnz holds the need, not the room, and a second call would announce more words
  // than the vectors have. The capacity tests therefore build a new Host for each size.
  void structure() {
    b.LIWK = liwk;
    const AxialStructure s{&nvar, &neq, &nnz, &liwk, irow.data(), jcol.data(), grid.ne, grid.ncp};
    axial_structure(fam, b, s);
  }
  // Checks from word cap to the end of each list; with cap 0 this means nothing at all was
  // written.
  bool guards_intact(fint cap) const {
    for (const auto* v : {&irow, &jcol, &saidx, &sbidx, &scidx, &sdidx, &seidx, &sfidx, &sgidx})
      for (std::size_t k = static_cast<std::size_t>(cap); k < v->size(); ++k)
        if ((*v)[k] != kGuard) return false;
    return true;
  }
  std::vector<double> residuals(const std::vector<double>& x) {
    std::vector<double> f(static_cast<std::size_t>(neq) + 8, 0.0);
    std::vector<double> rw(4000, 0.0);
    // The count comes from the walk and not from neq, so a caller can compare the two, or see a
    // pass cut short by an error.
    const fint k = walk(fam, b, grid, 'R', x, f, rw);
    f.resize(static_cast<std::size_t>(k));
    return f;
  }
  std::vector<double> jacobian(const std::vector<double>& x) {
    std::vector<double> jv(static_cast<std::size_t>(nnz) + 8, 0.0);
    std::vector<double> rw(4000, 0.0);
    const fint k = walk(fam, b, grid, 'J', x, jv, rw);
    jv.resize(static_cast<std::size_t>(k));
    return jv;
  }
};

std::vector<double> some_state(fint nvar) {
  std::vector<double> x(static_cast<std::size_t>(nvar));
  // Values between 0.2 and 0.4 that differ from point to point: no factor of k y or a r is zero,
  // so their derivatives show up in the check.
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.3 + 0.1 * std::sin(1.7 * static_cast<double>(i));
  return x;
}

struct Shape {
  fint ne, ncp;
};

class EnginePattern : public ::testing::TestWithParam<Shape> {};

TEST_P(EnginePattern, ValuesAgreeWithCentralDifferencesThroughThePattern) {
  const Shape sh = GetParam();
  Host h(sh.ne, sh.ncp, 2000);
  h.structure();
  ASSERT_EQ(h.nerr, 0) << refhost::unit_buffer(kStdU);
  EXPECT_EQ(h.nvar, 4 + 3 * h.npts());
  // For 3 elements and ncp 2 there are 31 variables. Seven points are evaluated, giving 7 block, 7
  // position and 6 balance rows; with the extended, inlet and outlet rows and 6 continuity rows
  // that makes 29.
  EXPECT_EQ(h.nvar - h.neq, 2);  // y0 and k are the host's
  EXPECT_TRUE(h.guards_intact(2000));
  const std::vector<double> x = some_state(h.nvar);
  const std::vector<double> jv = h.jacobian(x);
  ASSERT_EQ(static_cast<fint>(jv.size()), h.nnz);
  ASSERT_EQ(h.nerr, 0);
  EXPECT_EQ(static_cast<fint>(h.residuals(x).size()), h.neq);
  // Only the first nnz words are pattern; guard words follow them.
  const std::vector<fint> rows(h.irow.begin(), h.irow.begin() + h.nnz), cols(h.jcol.begin(), h.jcol.begin() + h.nnz);
  const FdResult r = check_jacobian(x, rows, cols, jv, [&](const std::vector<double>& v) { return h.residuals(v); });
  EXPECT_TRUE(r.ok) << r.report;
}

// One element has no continuity rows, and ten is the largest ncp the engine accepts.
INSTANTIATE_TEST_SUITE_P(Shapes, EnginePattern,
                         ::testing::Values(Shape{1, 1}, Shape{1, 3}, Shape{3, 2}, Shape{2, 10}, Shape{4, 1}));

// Dense Newton on the free variables (y0 and k held).
std::vector<double> solve(Host& h, std::vector<double> x) {
  const std::size_t nv = static_cast<std::size_t>(h.nvar);
  // The only nonlinear term left with k held is a r. The first step brings a to 1.5, the system is
  // linear from there, and a few steps suffice.
  for (int it = 0; it < 20; ++it) {
    const std::vector<double> f = h.residuals(x), jv = h.jacobian(x);
    std::vector<std::size_t> free;
    // Dropping y0 and k leaves as many columns as there are rows, so the matrix is square.
    for (std::size_t c = 2; c < nv; ++c) free.push_back(c);
    const std::size_t n = f.size();
    std::vector<double> A(n * n, 0.0), rhs(f);
    for (std::size_t k = 0; k < jv.size(); ++k) {
      const std::size_t c = static_cast<std::size_t>(h.jcol[k] - 1);
      if (c < 2) continue;
      // Repeated pairs add up. Indices are one-based in the pattern: column 3, yout, lands in
      // matrix column 0.
      A[static_cast<std::size_t>(h.irow[k] - 1) * n + (c - 2)] += jv[k];
    }
    EXPECT_TRUE(dense_solve(A, rhs, n));
    double step = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      // dense_solve leaves the step in rhs, in the order of the free columns.
      x[free[i]] -= rhs[i];
      step = std::max(step, std::fabs(rhs[i]));
    }
    if (step < 1e-13) break;
  }
  return x;
}

TEST(AxialEngine, SolvedProfileFollowsTheClosedFormAndImprovesWithElements) {
  double last = 1.0;
  for (fint ne : {2, 4, 8}) {
    Host h(ne, 2, 4000);
    h.structure();
    ASSERT_EQ(h.nerr, 0);
    std::vector<double> x(static_cast<std::size_t>(h.nvar), 1.0);
    x[0] = 2.0;  // y0
    x[1] = 0.7;  // k
    x = solve(h, x);
    EXPECT_NEAR(x[3], 1.5, 1e-12);
    double err = 0.0;
    for (fint p = 1; p <= h.npts(); ++p) {
      const double z = x[static_cast<std::size_t>(4 + (p - 1) * 3)];
      const double y = x[static_cast<std::size_t>(4 + (p - 1) * 3 + 1)];
      // The decay rate is a k = 1.5 * 0.7 = 1.05 and the inlet value is 2.
      err = std::max(err, std::fabs(y - 2.0 * std::exp(-1.05 * z)));
    }
    EXPECT_NEAR(x[2], x[static_cast<std::size_t>(4 + (h.npts() - 1) * 3 + 1)], 1e-12);  // the outlet
    EXPECT_LT(err, 1e-2);
    // Halving the elements at second order divides the error by about 4; 3.5 leaves some margin.
    // The first round only has to beat 1 / 3.5, so the fixed limit above is the stricter one
    // there.
    EXPECT_LT(err, last / 3.5) << ne << " elements";
    last = err;
  }
}

TEST(AxialEngine, CapacityCodesReturnTheCountsNeededAndWriteNothingPast) {
  Host ok(3, 2, 2000);
  ok.structure();
  ASSERT_EQ(ok.nerr, 0);
  const fint need = ok.nnz;
  // Exactly the need succeeds; one less, or none, gives 20 with the need.
  for (fint cap : {need, need - 1, fint{0}, fint{5}}) {
    Host h(3, 2, cap);
    h.structure();
    EXPECT_EQ(h.nerr, cap >= need ? 0 : 20) << cap;
    EXPECT_EQ(h.nnz, need) << cap;
    EXPECT_TRUE(h.guards_intact(cap)) << cap;
  }
  // The integer workspace: NVL + 2 (interior nonzeros).
  const fint nzi = 3 + (3 + 2) + 1;  // block, balance, position
  // nzi is 3 + 5 + 1 = 9, so 25 words succeed and 24 return code 10 with 25 in liwk.
  for (fint liw : {7 + 2 * nzi, 7 + 2 * nzi - 1}) {
    Host h(3, 2, 2000, liw);
    h.structure();
    EXPECT_EQ(h.nerr, liw >= 7 + 2 * nzi ? 0 : 10) << liw;
    if (h.nerr == 10) {
      EXPECT_EQ(h.liwk, 7 + 2 * nzi);
    }
    for (std::size_t k = static_cast<std::size_t>(liw); k < h.iwork.size(); ++k) EXPECT_EQ(h.iwork[k], kGuard);
  }
}

TEST(AxialEngine, RefusesMoreThanTenPointsPerElementBeforeWritingAnything) {
  for (fint ncp : {11, 0}) {
    Host h(2, 1, 500);
    // Changed after construction because make_grid divides by ncp and would get 0 / 0 nodes from
    // 0. The values 11 and 0 lie just outside the accepted 1 to 10.
    h.grid.ncp = ncp;
    h.structure();
    EXPECT_EQ(h.nerr, 1);
    EXPECT_TRUE(h.guards_intact(0));
    EXPECT_EQ(h.gnzptr[0], 0);
    EXPECT_NE(refhost::unit_buffer(kStdU).find("collocation points"), std::string::npos);
    EXPECT_NE(refhost::unit_buffer(kErrU).find("collocation points"), std::string::npos);
  }
}

// A group function receives nothing but its AxialCall, so the count to report reaches it through
// this global.
fint g_group_errors = 5;
void failing_group(AxialCall& c) { c.nerr = g_group_errors; }
void failing_plan(const AxialBlock& b, AxialPlan& p) {
  synth_plan(b, p);
  // Only the balance is replaced; the groups ahead of it still run normally.
  p.grp[2].fn = failing_group;
}

TEST(AxialEngine, AGroupsFailureStopsThePassAndStays) {
  // A group's error count comes back as it is, except where it would read
  // as a capacity code (20: grow the pattern, 10: grow IWORK).
  for (const auto& [count, want] : std::vector<std::pair<fint, fint>>{{5, 5}, {10, 11}, {20, 21}, {21, 21}}) {
    Host h(2, 2, 500);
    h.nerr = 9;  // cleared on entry
    h.fam.plan = failing_plan;
    g_group_errors = count;
    h.structure();
    EXPECT_EQ(h.nerr, want) << count;
  }
  g_group_errors = 5;
  // Later points of a value pass do nothing once an error stands.
  Host v(2, 2, 500);
  v.structure();
  ASSERT_EQ(v.nerr, 0);
  // Set after structure(), which clears the word on entry.
  v.nerr = 3;
  const std::vector<double> f = v.residuals(some_state(v.nvar));
  // walk() writes the continuity rows itself, without asking the engine: 3 variables at 1 inner
  // boundary.
  EXPECT_EQ(static_cast<fint>(f.size()), 3 * (2 - 1));  // the continuity rows alone
  EXPECT_EQ(v.nerr, 3);
}

TEST(AxialEngine, StartPlacesTheFreshVectorThenCopiesTheRecomputedFirstPoint) {
  Host h(2, 2, 500);
  h.structure();
  ASSERT_EQ(h.nerr, 0);
  // The filler -5 shows which entries a start call leaves alone.
  std::vector<double> x(static_cast<std::size_t>(h.nvar), -5.0);
  const double feed[1] = {2.0}, spec[1] = {0.7};
  AxialStart s;
  s.X = x.data();
  s.NE = 2;
  s.NCP = 2;
  s.FEED = feed;
  s.SPEC = spec;
  // This mode fills the globals and the first point only: y0 and k from FEED and SPEC, zero in the
  // other five.
  axial_start(h.fam, h.b, s, 'B');
  ASSERT_EQ(h.nerr, 0);
  EXPECT_EQ(x[0], 2.0);
  EXPECT_EQ(x[1], 0.7);
  for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(x[i], 0.0) << i;
  for (std::size_t i = 7; i < x.size(); ++i) EXPECT_EQ(x[i], -5.0) << i;  // other points untouched
  // The plan's order matters here: group 1 sets a, synth_derive copies y0 into y, then the block
  // computes r = 0.7 * 2 = 1.4 from it. Run earlier, the block would see y = 0. The finished
  // point, z = 0 included, is then copied to the others.
  axial_start(h.fam, h.b, s, 'I');
  ASSERT_EQ(h.nerr, 0) << refhost::unit_buffer(kStdU);
  EXPECT_EQ(x[3], 1.5);
  for (fint p = 1; p <= h.npts(); ++p) {
    const std::size_t o = static_cast<std::size_t>(4 + (p - 1) * 3);
    EXPECT_EQ(x[o], 0.0);
    EXPECT_EQ(x[o + 1], 2.0);
    EXPECT_DOUBLE_EQ(x[o + 2], 1.4);
  }
  // A real workspace shorter than a group's gathered words is refused.
  h.b.LRWK = 3;
  // The block group's value list alone takes four words, three gathered and one zero.
  axial_start(h.fam, h.b, s, 'I');
  EXPECT_EQ(h.nerr, 1);
  EXPECT_NE(refhost::unit_buffer(kStdU).find("LRWK has at least to be"), std::string::npos);
}

// The synthetic family in the tube's entry of the interface's table.
void synth_res(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  // Built on the first call and kept, so later calls do not construct the family again.
  static const AxialFamily fam = synth_family();
  axial_rxr_point(fam, a, pt, 'R', out, count);
}
void synth_jac(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  static const AxialFamily fam = synth_family();
  axial_rxr_point(fam, a, pt, 'J', out, count);
}

TEST(AxialEngine, ThroughTheInterfaceWalkTheValuesMatchAndAllocateNothing) {
  RxrFamilyGuard guard;
  RXR_FAMILIES.tube = {"tubular", synth_res, synth_jac, nullptr};
  const fint ne = 3, ncp = 3;
  Host h(ne, ncp, 3000);
  h.structure();
  ASSERT_EQ(h.nerr, 0);
  std::vector<fint> dutab(17);
  fint one = 1, nel = ne, np = ncp;
  DUIDX(&nel, &np, &one, &one, dutab.data());
  // DUIDX has to run first, since the last entry of dutab gives the length of duwrk. The elements
  // are unequal here, which the pattern does not depend on: structure() was given only their
  // number and ncp.
  std::vector<double> duwrk(static_cast<std::size_t>(dutab[16] - 1)), zgrid = {0.0, 0.2, 0.5, 1.0};
  double zero = 0.0;
  DU_INI(&nel, zgrid.data(), &zero, &zero, dutab.data(), duwrk.data());
  std::vector<double> x = some_state(h.nvar), f(static_cast<std::size_t>(h.neq)), jv(static_cast<std::size_t>(h.nnz));
  std::vector<double> rw(200);
  RxrCall c;
  c.x = x.data();
  c.f = f.data();
  c.jacv = jv.data();
  c.nvpt = 3;
  c.nglb = 4;
  c.cfgopt = h.cfgopt;
  c.kinopt = h.kinopt;
  c.usrcls = h.usrcls;
  // c.cfgopt points into the Host, so this changes h's options too.
  c.cfgopt[4] = 52;
  c.vidxtab = h.vidx;
  c.gptr = h.gptr;
  c.gidx = h.gidx;
  c.gnzptr = h.gnzptr;
  c.sgrpw = h.sgrpw;
  c.saptr = h.saptr;
  c.saidx = h.saidx.data();
  c.sbidx = h.sbidx.data();
  c.scptr = h.scptr;
  c.scidx = h.scidx.data();
  c.sdidx = h.sdidx.data();
  c.septr = h.septr;
  c.seidx = h.seidx.data();
  c.sfptr = h.sfptr;
  c.sfidx = h.sfidx.data();
  c.sgptr = h.sgptr;
  c.dutab = dutab.data();
  c.duwrk = duwrk.data();
  c.lrwk = static_cast<fint>(rw.size());
  c.rwork = rw.data();
  const auto res = [&](const std::vector<double>& v) {
    // The lengths agree, so x keeps its storage and c.x stays valid.
    x = v;
    c.call(2);
    return f;
  };
  c.call(7);
  ASSERT_EQ(c.nerr, 0) << refhost::unit_buffer(c.lustd);
  const std::vector<double> jac = jv;
  // The check needs a copy as its base point, because res overwrites x.
  const std::vector<double> x0 = x;
  const std::vector<fint> rows(h.irow.begin(), h.irow.begin() + h.nnz), cols(h.jcol.begin(), h.jcol.begin() + h.nnz);
  const FdResult r = check_jacobian(x0, rows, cols, jac, res);
  EXPECT_TRUE(r.ok) << r.report;
  x = x0;
  // Both requests have already run by now, so building the static families is not counted.
  const std::int64_t before = allocation_count();
  c.call(2);
  c.call(7);
  EXPECT_EQ(allocation_count(), before);
  EXPECT_EQ(c.nerr, 0);
}

}  // namespace

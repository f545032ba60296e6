// The trickle bed's assembly on the axial engine (trickle_bed.h: its own
// groups, the reference host's flash, a stand-in rate group): the start
// values, short lists, the library's allocations and the refused options.
// The whole bed with the kinetic rate block (central differences, fixed
// counts, solved beds) is in trickle_whole_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/alloc_origin.h"
#include "tests/reactors/trickle/trickle_bed.h"

namespace {

using namespace trickle_test;

using TrickleAssembly = TrickleBed;

TEST_F(TrickleAssembly, StartValuesFlashTheFeedIntoEveryPoint) {
  const Bed bed = two_phase();
  build(Case{41, 2, 2}, bed, 0.0);
  const flash_test::HostFlash host(bed.names);
  const std::vector<double> u = host.ini(bed.f, bed.t, bed.p, bed.z);
  // The feed's molar enthalpy and volume are the flash's.
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_FEED, 4)], u[3]);
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_FEED, 5)], u[4]);
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_FEEDRHO)], 1.0 / u[4]);
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_AREA)], 0.7853999733924866 * 0.25);
  EXPECT_GT(u[static_cast<std::size_t>(host.L.beta() - 1)], 0.1);
  for (fint p = 1; p <= b.npts(); ++p) {
    EXPECT_EQ(b.x[b.at(TB_XFAC, 1, p)], 1.0) << p;
    for (fint w = 1; w <= host.L.size(); ++w)
      EXPECT_DOUBLE_EQ(b.x[b.at(TB_MIX, w, p)], u[static_cast<std::size_t>(w - 1)]) << p << " " << w;
    // The phase averages of both streams.
    EXPECT_NEAR(b.x[b.at(TB_VAPRHO, 1, p)] * u[static_cast<std::size_t>(host.L.FV() + 3)], 1.0, 1e-12);
    EXPECT_NEAR(b.x[b.at(TB_LIQRHO, 1, p)] * u[static_cast<std::size_t>(host.L.FL() + 3)], 1.0, 1e-12);
  }
}

TEST_F(TrickleAssembly, ShortListsReturnTheNeedWithoutWritingPastThemAndRequestsAllocateNothing) {
  build(Case{43, 3, 2}, two_phase(), 0.3);
  const fint need = b.nnz;
  for (fint cap : {need, need - 1, fint{1000}, fint{0}}) {
    TubeBlock t = b;
    const auto [ir, jc] = t.structure_capped(cap);
    EXPECT_EQ(t.nerr, cap >= need ? 0 : 20) << cap << std_text();
    if (cap < need) {
      EXPECT_GE(t.nnz, need) << cap;
    }
    for (std::size_t k = static_cast<std::size_t>(cap); k < ir.size(); ++k) {
      ASSERT_EQ(ir[k], -5) << cap;
      ASSERT_EQ(jc[k], -5) << cap;
    }
  }
  EXPECT_EQ(b.request_allocations(), 0);
  EXPECT_EQ(b.c.nerr, 0);
}

TEST_F(TrickleAssembly, OptionsTheBedCannotEvaluateAreRefusedBeforeAnythingIsWritten) {
  build(Case{41, 1, 2}, two_phase(), 0.3);
  for (int which : {0, 1}) {
    TubeBlock t = b;
    if (which == 0) t.cfgopt[25] = 262;
    else t.kinopt[8] = 0;
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(t.c.lustd);
    refhost::unit_attach_buffer(t.c.luerr);
    t.structure();
    EXPECT_EQ(t.nerr, 1) << which;
    t.nvar = b.nvar;
    const char* box = which == 0 ? "fractions: the stream concentration type must" : "kinetic option word 9 is 0";
    EXPECT_NE(std_text().find(box), std::string::npos) << std_text();
    std::vector<double> x = t.x;
    t.start('B');
    EXPECT_EQ(t.nerr, 1) << which;
    EXPECT_EQ(t.x, x) << which;
  }
}

}  // namespace

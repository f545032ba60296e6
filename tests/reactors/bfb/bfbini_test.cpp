// The bed's start export: the fresh vector ('B') with its unit factors in
// SI and ENGLISH hosts, the points after the first left alone; the
// recompute, which gives every point the bed bottom's values, splits the
// gas at minimum fluidization and closes the space velocity with the
// outlet group's factor; the refusal of a feed without molar volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "refhost/driver_axial.h"
#include "support/props.h"
#include "tests/reactors/bfb/bfb_driver.h"

namespace {

using namespace kinrx_test;
using namespace kinrx::bfb;
using kinrx::fint;

class BedStart : public PropsFixture {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_F(BedStart, FreshVectorInTheHostsUnits) {
  struct U {
    const char* set;
    double per_m2;  // host area units per square metre
  };
  // Density times length cubed is the host's mass in both sets (kg, lb).
  for (const U u : {U{"SI", 1.0}, U{"ENGLISH", 1.0 / (0.3048 * 0.3048)}}) {
    SCOPED_TRACE(u.set);
    DriverBed t(bed_config(0.0), u.set);
    std::string why;
    ASSERT_TRUE(t.prepare(why)) << why;
    refhost::BlockRun& r = t.run;
    std::fill(r.x.begin(), r.x.end(), -9.0);
    ASSERT_TRUE(refhost::axial_start(r, BFBINI, 'B', t.fam.ne, t.fam.ncp));
    const kinrx::KinCfg& v = t.pass.v();
    const double h = v.RCTPAR(1), d = v.RCTPAR(2), rhop = v.RCTPAR(5), emf = v.RCTPAR(6);
    EXPECT_EQ(t.at(BE_H), h);
    EXPECT_EQ(t.at(BE_HTOP), h);
    EXPECT_EQ(t.at(BE_AREA), 0.7853999733924866 * d * d);
    EXPECT_EQ(t.at(BE_PW), 3.1415998935699463 * d);
    EXPECT_EQ(t.at(BE_EMF), emf);
    EXPECT_EQ(t.at(BE_EPS, 1, 1), emf);
    EXPECT_NEAR(t.at(BE_MASS), h * (1.0 - emf) * rhop * t.at(BE_AREA), 1e-12 * t.at(BE_MASS));
    EXPECT_EQ(t.at(BE_W1), t.at(BE_MASS));
    EXPECT_NEAR(t.at(BE_NOR), 1000.0 / u.per_m2, 1e-9 * 1000.0);
    EXPECT_EQ(t.at(BE_CG), 0.0);
    EXPECT_EQ(t.at(BE_CX), 1.0);
    EXPECT_EQ(t.at(BE_CP), 1.0);
    EXPECT_EQ(t.at(BE_TBED), v.FEEDSPEC(2));
    EXPECT_EQ(t.at(BE_LNA), v.RXNLNA(1));
    EXPECT_EQ(t.at(BE_ACT), 1.0);
    // Nothing at the points after the first.
    for (std::size_t k = static_cast<std::size_t>(r.nglb + r.nvpt); k < r.x.size(); ++k) ASSERT_EQ(r.x[k], -9.0) << k;
  }
}

TEST_F(BedStart, RecomputeGivesEveryPointTheBedBottom) {
  for (const char* units : {"SI", "ENGLISH"}) {
    SCOPED_TRACE(units);
    DriverBed t(bed_config(0.0), units);
    std::string why;
    ASSERT_TRUE(t.prepare(why)) << why;
    // The vector after the host's sequence ('B', specifications,
    // recompute, specifications).
    const double f = t.at(BE_FEED, 1), u = t.at(BE_U, 1, 1), umf = t.at(BE_UMF);
    EXPECT_GT(u, umf);
    EXPECT_NEAR(t.at(BE_BUB, 1, 1), f * (u - umf) / u, 1e-12 * f);
    EXPECT_NEAR(t.at(BE_EMU, 1, 1), f * umf / u, 1e-12 * f);
    // The space velocity closes the outlet group's row: SV W = F M (the
    // factor is 1 in both unit sets).
    EXPECT_NEAR(t.at(BE_SV) * t.at(BE_MASS), f * t.at(BE_FEEDMW), 1e-12 * f * t.at(BE_FEEDMW));
    for (fint p = 2; p <= t.npts(); ++p)
      for (fint w = 1; w <= t.run.nvpt; ++w)
        ASSERT_EQ(t.run.x[static_cast<std::size_t>(t.run.nglb + (p - 1) * t.run.nvpt + w - 1)],
                  t.run.x[static_cast<std::size_t>(t.run.nglb + w - 1)])
            << p << " " << w;
    // The correlations' start values satisfy their own rows at the bottom
    // (the equations of the gas exchange rate and the bubble fraction).
    const double kbe = t.at(BE_KBE, 1, 1), db = t.at(BE_DB, 1, 1);
    EXPECT_GT(kbe, 0.0);
    EXPECT_EQ(db, t.at(BE_DB0));
    EXPECT_NEAR(t.at(BE_DELTA, 1, 1) * t.at(BE_UB, 1, 1), u - umf, 1e-12 * u);
  }
}

TEST_F(BedStart, AFeedWithoutMolarVolumeIsRefused) {
  DriverBed t(bed_config(0.0));
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  t.at(BE_FEED, 5) = 0.0;
  refhost::unit_attach_buffer(kStd);
  EXPECT_FALSE(refhost::axial_start(t.run, BFBINI, 'I', t.fam.ne, t.fam.ncp));
  EXPECT_NE(refhost::unit_buffer(kStd).find("molar volume is 0"), std::string::npos) << refhost::unit_buffer(kStd);
}

}  // namespace

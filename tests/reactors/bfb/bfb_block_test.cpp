// The whole bubbling-bed block with the kinetic rate block, prepared as
// the reference host prepares it: request 7 against central differences of
// request 2 through the pattern, in SI and ENGLISH hosts, with bubble
// growth, solids in the bubbles and the smoothing band around the
// correlations' powers; the host's fixed count; the refusals of the
// structure and start exports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "support/props.h"
#include "tests/reactors/bfb/bfb_driver.h"

namespace {

using namespace kinrx_test;
using namespace kinrx::bfb;
using kinrx::fint;

struct Case {
  const char* name;
  const char* units;
  std::string extra;     // statements after the bed's own
  double eps = 1e-4;     // smoothing threshold of the block
  double cg = 0.0, eps_b = 1.0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  return {
      {"si", "SI", ""},
      {"english", "ENGLISH", ""},
      {"growth_and_solids_in_bubbles", "SI", "", 1e-4, 0.5, 0.9},
      {"one_element_one_point", "SI", "NUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\nSPLINE POLYNOMIAL ORDER = 1\n"},
      {"english_growth", "ENGLISH", "", 1e-4, 0.5, 0.8},
      // A threshold above the gas density, the velocity and the bubble
      // diameter: the correlations' powers inside the smoothing band.
      {"inside_the_smoothing_band", "SI", "", 4.0, 0.5, 0.9},
      {"advanced_powers_inside_the_band", "SI", "POWER FUNCTION APPROX METHOD = ADVANCED\n", 4.0, 0.5, 0.9},
  };
}

class BedWhole : public PropsFixture, public ::testing::WithParamInterface<Case> {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_P(BedWhole, ValuesMatchCentralDifferencesAndTheFixedCountMatches) {
  const Case k = GetParam();
  DriverBed t(bed_config(0.0, k.extra), k.units);
  t.fam.cg = k.cg;
  t.fam.eps_bubble = k.eps_b;
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  t.run.eps = k.eps;
  t.fam.roles(t.run);
  t.fam.names(t.run);
  const refhost::FixedResult fx =
      refhost::complete_fixed(t.run.nvar, t.run.neq, t.run.irow, t.run.jcol, t.run.role, t.run.names);
  ASSERT_TRUE(fx.ok) << (fx.message.empty() ? std::string() : fx.message[0]);
  EXPECT_EQ(t.run.nvar - t.run.neq, fx.nfixed);
  std::vector<double> x = t.run.x;
  for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 0.005 * std::sin(0.41 * static_cast<double>(i));
  const FdResult r = t.check(x);
  EXPECT_TRUE(r.ok) << r.report;
}

INSTANTIATE_TEST_SUITE_P(Configurations, BedWhole, ::testing::ValuesIn(cases()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

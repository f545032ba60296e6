// The whole tubular block with the kinetic rate block, prepared as the
// reference host prepares it: request 7 against central differences of
// request 2 through the pattern, over classes, heat balances, the pellet
// film, the radiant wall, user kinetics and the collocation shapes; the
// fixed count of every configuration; the refusal of 11 points per
// element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/dispatch.h"
#include "refhost/driver_axial.h"
#include "support/alloc_origin.h"
#include "support/props.h"
#include "tests/kinetics/ukhost.h"
#include "tests/reactors/tube/tube_cases.h"
#include "tests/reactors/tube/tube_driver.h"

namespace {

using namespace kinrx_test;
using kinrx::fint;

std::string example(const char* folder, const char* file) {
  return CfgPass::read_file(std::string(KINRX_SOURCE_DIR) + "/examples/" + folder + "/" + file);
}

struct Case {
  const char* name;
  std::string head;  // statements after the reformer's own (the later ones win)
  fint cls = 0;      // a class no statement selects, set in the arrays (0: none)
  fint ncp = 0;      // a collocation order set in the arrays (0: the statements')
  bool radiant = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  std::vector<Case> c;
  c.push_back({"packed_film_flux", "", 0, 0, false});
  c.push_back({"packed_isothermal_two_elements",
               "NUMBER OF SPLINES = 2\nSPLINE POINT LOCATION (1) = 0.4\nSPLINE POINT LOCATION (2) = 1.0\n"
               "SPLINE POLYNOMIAL ORDER = 2\n",
               0, 0, false});
  c.push_back({"open_tube_one_point",
               "NUMBER OF SPLINES = 3\nSPLINE POINT LOCATION (1) = 0.2\nSPLINE POINT LOCATION (2) = 0.6\n"
               "SPLINE POINT LOCATION (3) = 1.0\nSPLINE POLYNOMIAL ORDER = 1\n",
               0, 0, false});
  c.push_back({"dense_bed", "", 0, 0, false});
  c.push_back({"packed_radiant", "", 0, 0, true});
  c.push_back({"batch", "", 53, 0, false});
  c.push_back({"ten_points", "NUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\n", 0, 10, false});
  return c;
}

// The reformer's statements that a case replaces follow its head, so the
// case's own choices are written after the reformer's text instead.
std::string config_of(const Case& k) {
  std::string cfg = example("steam-reformer", "reformer.cfg") + k.head;
  const std::string name = k.name;
  if (name == "packed_isothermal_two_elements") cfg += "HEAT BALANCE = ISOTHERMAL\nCALCULATE CATALYST SURFACE TEMPERATURE = NO\n";
  if (name == "open_tube_one_point") cfg += "REACTOR CLASS = OPEN TUBE\nHEAT BALANCE = ISOTHERMAL\n";
  if (name == "dense_bed") cfg += "REACTOR CLASS = DENSE FLUIDIZED BED\n";
  if (name == "packed_radiant") cfg += "HEAT BALANCE = RADIANT\nCALCULATE CATALYST SURFACE TEMPERATURE = NO\n";
  if (name == "batch") cfg += "HEAT BALANCE = ISOTHERMAL\n";
  return cfg;
}

class TubeWhole : public PropsFixture, public ::testing::WithParamInterface<Case> {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_P(TubeWhole, ValuesMatchCentralDifferencesAndTheFixedCountMatches) {
  const Case k = GetParam();
  DriverTube t("reformer");
  t.pass.cfg(config_of(k));
  t.pass.write("reformer.mch", example("steam-reformer", "reformer.mch"));
  t.edit_config = [&](kinrx::KinCfg& v) {
    if (k.cls != 0) {
      v.CFGOPT(5) = k.cls;
      v.CFGOPT(30) = 0;  // no catalyst entries: neither heterogeneous rates nor a pellet film
      v.CFGOPT(14) = 0;
    }
    if (k.ncp != 0)
      for (fint s = 0; s < *v.NSPL; ++s) v.SPLORD(s) = k.ncp;
  };
  t.edit_start = [&](DriverTube& d) {
    if (!k.radiant) return;
    const std::vector<double> w = wall_values([](double v) { return v; }, 0.002);
    for (fint i = 1; i <= 16; ++i) d.at(kinrx::TE_RADPAR, i) = w[static_cast<std::size_t>(9 + i)];
    for (fint p = 1; p <= d.npts(); ++p) d.at(kinrx::TE_RADPT, 10, p) = 0.002;
  };
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  // Variables minus equations is the host's fixed count.
  EXPECT_EQ(t.run.nvar - t.run.neq, t.fixed_count());
  const FdResult r = t.check_perturbed();
  EXPECT_TRUE(r.ok) << r.report;
}

INSTANTIATE_TEST_SUITE_P(Configurations, TubeWhole, ::testing::ValuesIn(cases()),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PropsFixture, TubeWithUserKineticsMatchesCentralDifferences) {
  kinrx::RxrFamilyGuard guard;
  UkEnv env;
  std::string why;
  ASSERT_TRUE(refhost::load_user_library(KINRX_USERKIN_LIB, &why)) << why;
  DriverTube t("hydrogenation");
  t.pass.cfg(example("user-kinetics", "hydrogenation.cfg"));
  t.pass.write("hydrogenation.mch", example("user-kinetics", "hydrogenation.mch"));
  ASSERT_TRUE(t.prepare(why)) << why;
  const FdResult r = t.check(t.run.x);
  EXPECT_TRUE(r.ok) << r.report;
}

TEST_F(PropsFixture, RequestsTwoAndSevenOfATubeAllocateNothingInTheLibrary) {
  kinrx::RxrFamilyGuard guard;
  DriverTube t("reformer");
  t.pass.load(std::string(KINRX_SOURCE_DIR) + "/examples/steam-reformer");
  // One element of two points: every group runs, and the count stays quick.
  t.edit_config = [](kinrx::KinCfg& v) {
    *v.NSPL = 1;
    v.SPLLOC(1) = 1.0;
    v.SPLORD(0) = 1;
  };
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  EXPECT_EQ(t.request_allocations(), 0);
}

TEST_F(PropsFixture, ElevenPointsPerElementAreRefusedBeforeAnythingIsWritten) {
  kinrx::RxrFamilyGuard guard;
  DriverTube t("reformer");
  t.pass.cfg(example("steam-reformer", "reformer.cfg") + "NUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\n");
  t.pass.write("reformer.mch", example("steam-reformer", "reformer.mch"));
  t.edit_config = [](kinrx::KinCfg& v) { v.SPLORD(0) = 11; };
  std::string why;
  EXPECT_FALSE(t.prepare(why));
  EXPECT_NE(why.find("takes 1 to 10 collocation points"), std::string::npos) << why;
  // Once more on arrays that hold a guard value: none of them is written.
  constexpr fint kGuard = -31313;
  const refhost::AxialStructureCall c =
      refhost::axial_structure_call(t.run, t.fam.exports().structure, false, 4096, 4096, kGuard);
  EXPECT_EQ(c.nerr, 1);
  for (const auto* l : {&t.run.irow, &t.run.jcol, &t.run.saidx, &t.run.sbidx, &t.run.scidx, &t.run.sdidx,
                        &t.run.seidx, &t.run.sfidx, &t.run.sgidx, &t.run.gnzptr, &t.run.sgrpw, &t.run.saptr,
                        &t.run.scptr, &t.run.septr, &t.run.sfptr, &t.run.sgptr, &t.run.iwork})
    for (fint w : *l) ASSERT_EQ(w, kGuard);
}

}  // namespace

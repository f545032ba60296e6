// The trickle bed's report on a solved small bed (trickle_bed.h): a golden
// report with the vapour fraction among the conditions and the mixed
// stream's composition as mole fractions, the radiant headers, and the
// pages it asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "refhost/paging.h"
#include "tests/reactors/trickle/trickle_bed.h"

namespace {

using namespace trickle_test;

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TrickleReport : public TrickleBed {
 protected:
  std::string report() {
    b.c.modttl = "Small trickle bed";
    b.c.modttl.resize(32, ' ');
    const fint lu = QVM_INT("RPT", 3);
    refhost::unit_attach_buffer(lu);
    refhost::reset_page_counts();
    b.c.call(5);
    EXPECT_EQ(b.c.nerr, 0) << std_text();
    return refhost::unit_buffer(lu);
  }
};

TEST_F(TrickleReport, GoldenReportOfASmallBed) {
  build(Case{41, 1, 2}, two_phase(), 0.3);
  b.x[b.at(TB_DPZ)] = 100.0;
  b.x[b.at(TB_POLY, 3)] = 2.0e4;  // a uniform heat flux per unit of outside area (c3)
  ASSERT_LT(newton(b), 1e-8) << std_text();
  // The solver's round-off in quantities that are 0 (the inlet heat load)
  // cleared, so that the text does not depend on it.
  for (double& v : b.x)
    if (std::fabs(v) < 1e-8) v = 0.0;
  const std::string text = report();
  const auto path = std::filesystem::path(KINRX_FIXTURES) / "reactors" / "trickle" / "report.golden";
  if (std::getenv("KINRX_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
  const std::string want = slurp(path);
  ASSERT_FALSE(want.empty()) << "missing golden file " << path;
  const auto got = lines_of(text), exp = lines_of(want);
  for (std::size_t i = 0; i < got.size() && i < exp.size(); ++i) ASSERT_EQ(got[i], exp[i]) << "line " << i + 1;
  EXPECT_EQ(got.size(), exp.size());
  // Three pages: the title, the conditions, the compositions (no
  // extended reactions).
  EXPECT_EQ(refhost::page_count(QVM_INT("RPT", 3)), 3);
  EXPECT_NE(text.find("  LENGTH    TEMPERATURE     PRESSURE      VAP FRAC     HEAT FLUX     HEAT LOAD    "),
            std::string::npos);
  EXPECT_NE(text.find("WET BASIS - MOLE FRACTIONS"), std::string::npos);
  // The vapour fraction at the inlet is the feed's flash.
  const flash_test::HostFlash host(two_phase().names);
  const Bed bed = two_phase();
  const std::vector<double> u = host.ini(bed.f, bed.t, bed.p, bed.z);
  char beta[16];
  std::snprintf(beta, sizeof beta, "%10.3E", u[static_cast<std::size_t>(host.L.beta() - 1)]);
  const auto l = lines_of(text);
  bool seen = false;
  for (const std::string& line : l)
    if (line.rfind(" 0.00E+00", 0) == 0 && line.size() >= 52) {
      EXPECT_EQ(line.substr(41, 10), beta) << line;
      seen = true;
      break;
    }
  EXPECT_TRUE(seen);
  // The heat load at the outlet by hand: q pi Do L = 2e4 * pi * 0.52 * 6.
  seen = false;
  for (const std::string& line : l)
    if (line.rfind(" 6.00E+00", 0) == 0 && line.size() >= 78) {
      EXPECT_EQ(line.substr(68, 10), " 1.960E+05") << line;
      seen = true;
      break;
    }
  EXPECT_TRUE(seen);
}

TEST_F(TrickleReport, RadiantSectionsNameTheFrontFaceAndTheGas) {
  build(Case{43, 1, 1}, two_phase(), 0.3);
  const std::string text = report();
  EXPECT_NE(text.find("  LENGTH    FRONT FACE T    GAS TEMP    RADIANT FLUX  CONVECT FLUX   TOTAL FLUX   "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  LENGTH      FLUE GAS    OUTSIDE WALL  INSIDE WALL   INSIDE COKE   REACTION GAS  "),
            std::string::npos)
      << text;
  EXPECT_EQ(refhost::page_count(QVM_INT("RPT", 3)), 5);
}

}  // namespace

// The bed's report of a solved small bed: a golden report (bed
// characteristics, conditions of both phases, gas and phase compositions
// with seven columns), the report intervals 0 and -1 (one interval, the
// last position the bed height), and the summary-only and empty formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "refhost/faults.h"
#include "reactors/bfb/bfblayout.h"
#include "support/props.h"
#include "tests/reactors/bfb/bfb_driver.h"

namespace {

using namespace kinrx_test;
using namespace kinrx::bfb;

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// A small bed of two elements with two points: ethanol dehydrated to
// ethylene in nitrogen, so that the emulsion, which the exchange fills,
// carries gas of its own; slow bubble growth.
std::string small_bed(const std::string& extra) {
  return "TITLE = Small dehydration bed\nREACTOR CLASS = BUBBLING FLUIDIZED BED\nREACTOR PHASE = VAPOR\n"
         "HEAT BALANCE = ISOTHERMAL\nREACTOR LENGTH (m) = 2\nREACTOR DIAMETER (m) = 1\nVOID FRACTION = 0.45\n"
         "EFFECTIVE CATALYST DIAMETER (m) = 0.0002\nCATALYST PARTICLE DENSITY (kg/m3) = 2500\n"
         "REACTION COMPONENTS = C2H5OH, C2H4, H2O, N2\nFLOW RATE (kmol/h) = 40\nTEMPERATURE (K) = 600\n"
         "PRESSURE (kPa) = 200\nCOMPOSITION (MFRAC) = 0.4, 0.0, 0.0, 0.6\nREACTION RATE VARIABLES = NONE\n"
         "REACTION COEFFICIENT VARIABLES = NONE\nREACTION DRIVING FORCE VARIABLES = NONE\n"
         "NUMBER OF SPLINES = 2\nSPLINE POINT LOCATION (1) = 0.5\nSPLINE POINT LOCATION (2) = 1.0\n"
         "SPLINE POLYNOMIAL ORDER = 2\nREPORT FORMAT = FULL\n" +
         extra +
         "REACTION MECHANISM\nDEHY : C2H5OH => C2H4 + H2O\nEND\nKINETIC PARAMETER DATA\n rxn   ln A    Ea\n"
         " 1     2.0    0.0\n end\n";
}

// The report of the small bed solved with the given statements.
std::string report_of(const std::string& extra) {
  DriverBed t(small_bed(extra));
  t.fam.cg = 0.05;
  std::string why;
  const refhost::SolveOutcome out = t.solve(why);
  EXPECT_EQ(out.status, refhost::SolveStatus::Converged) << why;
  return refhost::unit_buffer(refhost::unit_for_purpose("RPT"));
}

class BedReport : public PropsFixture {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_F(BedReport, GoldenReportOfASmallBed) {
  const std::string text = report_of("REPORT INTERVAL = 4\n");
  const auto path = std::filesystem::path(KINRX_FIXTURES) / "reactors" / "bfb" / "report.golden";
  if (std::getenv("KINRX_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  const std::string want = CfgPass::read_file(path.string());
  ASSERT_FALSE(want.empty()) << "missing golden file " << path;
  const auto got = lines_of(text), exp = lines_of(want);
  for (std::size_t i = 0; i < got.size() && i < exp.size(); ++i) ASSERT_EQ(got[i], exp[i]) << "line " << i + 1;
  EXPECT_EQ(got.size(), exp.size());
}

// The value records of the first profile table after `heading`.
std::vector<std::string> records_after(const std::string& text, const std::string& heading) {
  const auto l = lines_of(text);
  std::vector<std::string> rec;
  std::size_t i = 0;
  while (i < l.size() && l[i].find(heading) == std::string::npos) ++i;
  int dashes = 0;
  for (; i < l.size() && dashes < 2; ++i)
    if (l[i].rfind("----------  ", 0) == 0) ++dashes;
  for (; i < l.size() && !l[i].empty(); ++i) rec.push_back(l[i]);
  return rec;
}

TEST_F(BedReport, AReportIntervalBelowOneIsOneInterval) {
  for (const char* n : {"0", "-1"}) {
    SCOPED_TRACE(n);
    const std::string text = report_of(std::string("REPORT INTERVAL = ") + n + "\n");
    EXPECT_EQ(text.find("NaN"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    for (const char* h : {"C H A R A C T E R I S T I C S", "C O N D I T I O N", "P H A S E"}) {
      const auto rec = records_after(text, h);
      ASSERT_EQ(rec.size(), 2u) << h << "\n" << text;
      // The bed height of the fixture, 2 m, at the last position.
      EXPECT_EQ(rec[0].substr(0, 9), " 0.00E+00") << h;
      EXPECT_EQ(rec[1].substr(0, 9), " 2.00E+00") << h;
    }
  }
}

// The units service failing in the report: the labels it leaves blank
// (the exchange rate's is then "1/" alone) and the sections still written.
TEST_F(BedReport, AFailingUnitsServiceLeavesBlankLabels) {
  DriverBed t(small_bed("REPORT INTERVAL = 4\n"));
  t.fam.cg = 0.05;
  std::string why;
  ASSERT_EQ(t.solve(why).status, refhost::SolveStatus::Converged) << why;
  const std::int64_t rpt = refhost::unit_for_purpose("RPT");
  refhost::unit_attach_buffer(rpt);
  refhost::fail_always("QVM_EUCDEF", true);
  refhost::call_interface(t.run, 5);
  refhost::clear_faults();
  const std::string text = refhost::unit_buffer(rpt);
  const auto rec = records_after(text, "C H A R A C T E R I S T I C S");
  EXPECT_EQ(rec.size(), 5u) << text;
  // The unit line: blank labels, "-" for the fractions, "1/" for the rate.
  bool rate_label = false;
  for (const std::string& l : lines_of(text))
    rate_label = rate_label || (l.find(" -  ") != std::string::npos && l.find(" 1/ ") != std::string::npos);
  EXPECT_TRUE(rate_label) << text;
}

TEST_F(BedReport, TheFormatSelectsTheSections) {
  const std::string summary = report_of("REPORT FORMAT = SUMMARY\n");
  EXPECT_NE(summary.find("S U M M A R Y"), std::string::npos);
  EXPECT_EQ(summary.find("C H A R A C T E R I S T I C S"), std::string::npos);
  EXPECT_EQ(report_of("REPORT FORMAT = NONE\n"), "");
}

}  // namespace

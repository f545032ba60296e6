// `kinrx solve` as a user runs it: its help text, a reactor class it does
// not solve, the outputs of an earlier run that it replaces, the
// stirred-tank example, closed forms read back from the variable listing,
// a tank whose rate comes from a user-kinetics library loaded with
// --user-lib, and the user-kinetics example's packed tube.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "reactors/cstr/tankrun.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int rc = -1;
  std::string out;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SolveCli : public ::testing::Test {
 protected:
  fs::path scratch;
  void SetUp() override {
    static int seq = 0;
    scratch = fs::temp_directory_path() / ("kinrx-solve-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    fs::create_directories(scratch);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  Outcome kinrx(const std::string& args) const {
    const fs::path o = scratch / "out.txt";
    const std::string cmd = "'" KINRX_CLI "' " + args + " >'" + o.string() + "' 2>&1 </dev/null";
    const int st = std::system(cmd.c_str());
    Outcome r;
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = slurp(o);
    fs::remove(o);
    return r;
  }
};

// The variable listing: "block\tentity" -> (fixed, value).
struct Listing {
  std::map<std::string, std::pair<bool, double>> v;
  bool header_ok = false;
  double operator()(const std::string& block, const std::string& entity = "") const {
    const auto it = v.find(block + "\t" + entity);
    return it == v.end() ? NAN : it->second.second;
  }
  bool fixed(const std::string& block, const std::string& entity = "") const {
    const auto it = v.find(block + "\t" + entity);
    return it != v.end() && it->second.first;
  }
};
Listing listing(const fs::path& p) {
  Listing l;
  std::istringstream in(slurp(p));
  std::string line;
  std::getline(in, line);
  l.header_ok = line == "position\tblock\tentity\tstatus\tvalue";
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream ls(line);
    for (std::string w; std::getline(ls, w, '\t');) f.push_back(w);
    if (f.size() == 5) l.v[f[1] + "\t" + f[2]] = {f[3] == "fixed", std::stod(f[4])};
  }
  return l;
}

TEST_F(SolveCli, HelpListsTheCommandItsOutputsAndExitCodes) {
  const Outcome r = kinrx("--help");
  EXPECT_EQ(r.rc, 0);
  EXPECT_NE(r.out.find("[--user-lib LIB]..."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  --user-lib LIB\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  solve   read PATH/NAME.cfg as check does"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("replaces PATH/NAME.kin PATH/NAME.rpt PATH/NAME.var of an earlier run"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("exit 0 converged, 1 configuration errors, 2 no convergence"), std::string::npos) << r.out;
}

TEST_F(SolveCli, ABlockItRefusesIsAConfigurationErrorAndOldOutputsAreReplaced) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "steam-reformer", scratch / "sr");
  // The reformer as a trickle bed on mole numbers (CONCENTRATION VARIABLE
  // TYPE looks at no class), a stream basis the trickle bed's balances and
  // flash do not take.
  {
    std::string cfg = slurp(scratch / "sr" / "reformer.cfg");
    const std::string tube = "REACTOR CLASS = PACKED BED";
    cfg.replace(cfg.find(tube), tube.size(), "REACTOR CLASS = TRICKLE BED\nCONCENTRATION VARIABLE TYPE = MOLES");
    std::ofstream(scratch / "sr" / "reformer.cfg") << cfg;
  }
  std::ofstream(scratch / "sr" / "reformer.rpt") << "old\n";
  std::ofstream(scratch / "sr" / "reformer.var") << "old\n";
  const Outcome r = kinrx("solve " + (scratch / "sr" / "reformer").string());
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find("fractions: the stream concentration type must"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Replacing the outputs of the previous run:"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(scratch / "sr" / "reformer.rpt"));
  EXPECT_FALSE(fs::exists(scratch / "sr" / "reformer.var"));
  EXPECT_NE(slurp(scratch / "sr" / "reformer.his").find("the stream concentration type must"), std::string::npos);
}

TEST_F(SolveCli, ConfigurationErrorsEndTheRunBeforeTheBlock) {
  fs::create_directories(scratch / "bad");
  std::ofstream(scratch / "bad" / "t.cfg") << "REACTOR CLASS = CSTR\nNO SUCH STATEMENT = 1\n";
  const Outcome r = kinrx("solve " + (scratch / "bad" / "t").string());
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find(" t: 1 error"), std::string::npos) << r.out;
}

// The fluidized-bed example solves, and its report shows what its README
// says: 12.13 mol % ethanol left in the product.
TEST_F(SolveCli, TheFluidizedBedExampleSolves) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "fluidized-bed", scratch / "fb");
  const Outcome r = kinrx("solve " + (scratch / "fb" / "dehydration").string());
  EXPECT_EQ(r.rc, 0) << r.out;
  const std::string rpt = slurp(scratch / "fb" / "dehydration.rpt");
  EXPECT_NE(rpt.find("B U B B L I N G    B E D    C H A R A C T E R I S T I C S"), std::string::npos) << rpt;
  EXPECT_NE(rpt.find("  C2H5OH                    62.19    50.00         20.18    12.13"), std::string::npos) << rpt;
}

// The model check runs after a clean pass, as for check: its errors end
// the run before the block.
TEST_F(SolveCli, TheModelCheckRunsBeforeTheBlock) {
  fs::create_directories(scratch / "mc");
  std::ofstream(scratch / "mc" / "t.cfg") << "REACTOR CLASS = CSTR\nKINETIC PARAMETER SOURCE = DATA\n"
                                              "REACTION COMPONENTS = C2H6, CO, H2, CO2\nREACTION MECHANISM\n"
                                              "C2H6 => (CO + H2) + (CO + CO2) : EXTG\nEND\n";
  const Outcome r = kinrx("solve " + (scratch / "mc" / "t").string());
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find("Kinetic model \"t\"."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" t: 2 errors"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(scratch / "mc" / "t.rpt"));
}

// The example solves: a cooled tank at 350 K, part of the way to
// equilibrium, with the heat of reaction taken out as a duty.
TEST_F(SolveCli, TheStirredTankExampleSolves) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "stirred-tank", scratch / "st");
  const Outcome r = kinrx("solve " + (scratch / "st" / "esterification").string());
  ASSERT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find("converged; report " + (scratch / "st" / "esterification.rpt").string()), std::string::npos)
      << r.out;
  EXPECT_NE(slurp(scratch / "st" / "esterification.rpt").find("S U M M A R Y"), std::string::npos);
  const Listing l = listing(scratch / "st" / "esterification.var");
  ASSERT_TRUE(l.header_ok);
  const double ester = l("product mole fractions", "C4H8O2"), acid = l("product mole fractions", "C2H4O2");
  const double water = l("product mole fractions", "H2O"), alcohol = l("product mole fractions", "C2H5OH");
  EXPECT_GT(ester, 0.05);
  EXPECT_EQ(ester, water);
  EXPECT_EQ(acid, alcohol);
  // Short of equilibrium: the reaction quotient below the equilibrium
  // constant the listing holds.
  EXPECT_LT(ester * water / (acid * alcohol), l("equilibrium-constant variables", "ESTER"));
  EXPECT_EQ(l("product stream", "temperature"), 350.0);
  EXPECT_LT(l("heat duty"), 0.0);
}

// First order A -> B and A <=> B, read back from the listing: in the SI
// unit set the kinetic data are in the host's units, so k = exp(ln A) with
// E = 0 and K = exp(c0) with the multiplier 100.
TEST_F(SolveCli, FirstOrderAndReversibleTanksMatchTheirClosedForms) {
  for (const bool reversible : {false, true}) {
    SCOPED_TRACE(reversible);
    kinrx_test::TankCfg c;
    c.phase = "LIQUID";
    if (reversible) {
      c.mechanism = "ISOM : NC4H10 <=> IC4H10\n";
      c.after = "KINETIC PARAMETER DATA\n rxn ln A E\n 1  0.3  0.0\n equilibrium constants\n rxn rev c0 c1 c2 c3\n"
                " 1 1  0.6  0.0  0.0  0.0\n multipliers\n 1 100.0\n end\n";
    } else {
      c.after = kinrx_test::TankCfg::rate_data({{0.3, 0.0}});
    }
    const fs::path d = scratch / (reversible ? "rev" : "fo");
    fs::create_directories(d);
    std::ofstream(d / "t.cfg") << c.text();
    const Outcome r = kinrx("solve " + (d / "t").string());
    ASSERT_EQ(r.rc, 0) << r.out;
    const Listing l = listing(d / "t.var");
    const double tau = l("reactor volume") / (l("product stream", "flow") * l("product stream", "molar volume"));
    EXPECT_NEAR(l("residence time"), tau, 1e-9 * tau);
    const double k = std::exp(0.3), K = std::exp(0.6);
    const double xa = reversible ? (0.9 + k * tau / K) / (1 + k * tau * (1 + 1 / K)) : 0.9 / (1 + k * tau);
    EXPECT_NEAR(l("product mole fractions", "NC4H10"), xa, 1e-8);
    EXPECT_TRUE(l.fixed("first rate-constant parameters", "ISOM"));
  }
}

// A tank whose rate is the Langmuir-Hinshelwood routine of the example
// library, found once --user-lib has loaded it; the converged product
// satisfies the mole balance with the rate computed here from the listing.
TEST_F(SolveCli, AUserKineticsLibraryIsLoadedAndSolvesTheTank) {
  const fs::path d = scratch / "uk";
  fs::create_directories(d);
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples/user-kinetics/hydrogenation.mch", d);
  std::ofstream(d / "tank.cfg") << "TITLE = Hydrogenation tank\nREACTOR CLASS = CSTR\nREACTOR PHASE = VAPOR\n"
                                   "HEAT BALANCE = ISOTHERMAL\nREACTOR VOLUME (m3) = 5\n"
                                   "MECHANISM MODEL = hydrogenation\nFLOW RATE (kmol/h) = 10\nTEMPERATURE (K) = 400\n"
                                   "PRESSURE (kPa) = 3000\nCOMPOSITION (MFRAC) = 0.3, 0.6, 0.1\n";
  const std::string target = (d / "tank").string();
  // Without the library the routine is found nowhere.
  const Outcome missing = kinrx("solve " + target);
  EXPECT_NE(missing.rc, 0) << missing.out;
  EXPECT_NE(missing.rc, 2) << missing.out;
  // A library that cannot be loaded ends the run before anything is read.
  const Outcome bad = kinrx("solve --user-lib " + (d / "none.so").string() + " " + target);
  EXPECT_EQ(bad.rc, 1) << bad.out;
  EXPECT_NE(bad.out.find("the user library " + (d / "none.so").string() + " cannot be loaded"), std::string::npos)
      << bad.out;

  const Outcome r = kinrx("solve --user-lib " KINRX_USERKIN_LIB " " + target);
  ASSERT_EQ(r.rc, 0) << r.out << slurp(d / "tank.his");
  const Listing l = listing(d / "tank.var");
  const double ka = l("user nondiscretized variables (word 7)", "USR1_KADS_C2H4");
  const double kb = l("user nondiscretized variables (word 7)", "USR1_KADS_H2");
  EXPECT_EQ(ka, 2.0);
  EXPECT_EQ(kb, 0.5);
  EXPECT_TRUE(l.fixed("user nondiscretized variables (word 7)", "USR1_KADS_C2H4"));
  const double vm = l("product stream", "molar volume"), f2 = l("product stream", "flow");
  const double xa = l("product mole fractions", "C2H4"), xb = l("product mole fractions", "H2");
  const double t = l("product stream", "temperature");
  const double k = std::exp(l("first rate-constant parameters", "HYD") -
                            1000.0 * l("second rate-constant parameters", "HYD") / t);
  const double ca = xa / vm, cb = xb / vm, den = 1 + ka * ca + kb * cb;
  const double rate = k * ka * kb * ca * cb / (den * den);
  EXPECT_LT(xa, 0.3 - 0.01);
  EXPECT_NEAR(10.0 * 0.3 - f2 * xa, l("reactor volume") * rate, 1e-8 * 10.0 * 0.3);
  // A run that cannot load its library leaves the last run's outputs.
  const std::string rpt = slurp(d / "tank.rpt"), var = slurp(d / "tank.var");
  ASSERT_FALSE(rpt.empty());
  EXPECT_EQ(kinrx("solve --user-lib " + (d / "none.so").string() + " " + target).rc, 1);
  EXPECT_EQ(slurp(d / "tank.rpt"), rpt);
  EXPECT_EQ(slurp(d / "tank.var"), var);
  // The check command takes the option too.
  EXPECT_EQ(kinrx("check --user-lib " KINRX_USERKIN_LIB " " + target).rc, 0);
}

// The user-kinetics example, a packed tube, solves with its library; its
// outlet is that of the plug-flow mole balance integrated here (RK4) with
// the rate of the example's routine over the catalyst bed, at the bed's
// pressure taken linear between the listing's inlet and outlet.
TEST_F(SolveCli, TheUserKineticsExampleTubeSolvesToItsPlugFlowOutlet) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "user-kinetics", scratch / "uk");
  const std::string target = (scratch / "uk" / "hydrogenation").string();
  const Outcome r = kinrx("solve --user-lib " KINRX_USERKIN_LIB " " + target);
  ASSERT_EQ(r.rc, 0) << r.out << slurp(target + ".his");
  const Listing l = listing(target + ".var");
  ASSERT_TRUE(l.header_ok);
  const double len = l("reactor length"), d = l("inlet inside diameter"), t = l("product stream", "temperature");
  const double p0 = l("feed stream", "pressure"), p1 = l("product stream", "pressure");
  const double bulk = l("catalyst density") * (1.0 - l("bed voidage"));
  const double k = std::exp(l("first rate-constant parameters", "HYD") -
                            1000.0 * l("second rate-constant parameters", "HYD") / t);
  // The user variables are listed by PROCUSER's names, as the tank's are.
  const double ka = l("user global variables (word 7)", "USR1_KADS_C2H4");
  const double kb = l("user global variables (word 7)", "USR1_KADS_H2");
  EXPECT_EQ(ka, 2.0);
  EXPECT_EQ(kb, 0.5);
  const double area = 0.25 * M_PI * d * d, rgas = 8.314462618;
  EXPECT_GT(p1, 0.99 * p0);
  EXPECT_LT(p1, p0);
  // Flows of C2H4, H2, C2H6 along the bed.
  auto slope = [&](double z, const std::array<double, 3>& f) {
    const double ft = f[0] + f[1] + f[2], c = (p0 + (p1 - p0) * z / len) / (rgas * t);
    const double ca = f[0] / ft * c, cb = f[1] / ft * c, den = 1.0 + ka * ca + kb * cb;
    const double rate = area * bulk * k * ka * kb * ca * cb / (den * den);
    return std::array<double, 3>{-rate, -rate, rate};
  };
  const double f0 = l("feed stream", "flow");
  std::array<double, 3> f{f0 * l("feed mole fractions", "C2H4"), f0 * l("feed mole fractions", "H2"),
                          f0 * l("feed mole fractions", "C2H6")};
  const int steps = 2000;
  const double h = len / steps;
  auto axpy = [](const std::array<double, 3>& a, double s, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
  };
  for (int i = 0; i < steps; ++i) {
    const double z = i * h;
    const auto k1 = slope(z, f), k2 = slope(z + h / 2, axpy(f, h / 2, k1)), k3 = slope(z + h / 2, axpy(f, h / 2, k2)),
               k4 = slope(z + h, axpy(f, h, k3));
    for (int j = 0; j < 3; ++j) f[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
  }
  const double fout = l("product stream", "flow");
  const double converted = f0 * l("feed mole fractions", "C2H4") - f[0];
  EXPECT_GT(converted, 0.1 * f[0]);
  EXPECT_NEAR(fout * l("product mole fractions", "C2H4"), f[0], 2e-4 * converted);
  EXPECT_NEAR(fout * l("product mole fractions", "H2"), f[1], 2e-4 * converted);
  EXPECT_NEAR(fout * l("product mole fractions", "C2H6"), f[2], 2e-4 * converted);
}

// A block Newton cannot solve (the reformer at 150 kPa on a bed of 2 mm
// pellets, whose pressure drop exceeds the inlet pressure) ends with exit 2
// and its reason on the terminal and in the history; the last iterate is
// listed, and no report is written.
TEST_F(SolveCli, ABlockThatDoesNotConvergeExitsTwoWithItsReason) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "steam-reformer", scratch / "nc");
  std::string cfg = slurp(scratch / "nc" / "reformer.cfg");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"PRESSURE (kPa) = 2500", "PRESSURE (kPa) = 150"},
                                 {"CATALYST DIAMETER (m) = 0.015", "CATALYST DIAMETER (m) = 0.002"}}) {
    const size_t at = cfg.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    cfg.replace(at, from.size(), to);
  }
  std::ofstream(scratch / "nc" / "reformer.cfg") << cfg;
  const Outcome r = kinrx("solve " + (scratch / "nc" / "reformer").string());
  EXPECT_EQ(r.rc, 2) << r.out;
  EXPECT_NE(r.out.find("The tubular block did not converge"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" reformer: no convergence; variables "), std::string::npos) << r.out;
  EXPECT_NE(slurp(scratch / "nc" / "reformer.his").find("The tubular block did not converge"), std::string::npos);
  EXPECT_FALSE(slurp(scratch / "nc" / "reformer.var").empty());
  EXPECT_FALSE(fs::exists(scratch / "nc" / "reformer.rpt"));
}

TEST_F(SolveCli, TheSteamReformerTubeSolvesToTheOutletItsReadmeShows) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "steam-reformer", scratch / "sr");
  const Outcome r = kinrx("solve " + (scratch / "sr" / "reformer").string());
  ASSERT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find(" reformer: converged; report "), std::string::npos) << r.out;
  // The outlet of the listing: temperature and methane fraction.
  const Listing l = listing(scratch / "sr" / "reformer.var");
  ASSERT_TRUE(l.header_ok);
  EXPECT_NEAR(l("product stream", "temperature"), 722.4, 0.05);
  EXPECT_NEAR(l("product mole fractions", "CH4"), 0.2136, 5e-5);
  const std::string rpt = slurp(scratch / "sr" / "reformer.rpt");
  EXPECT_NE(rpt.find("C O N D I T I O N    P R O F I L E S"), std::string::npos);
  EXPECT_NE(rpt.find("  CH4                       22.36    24.00         20.63    21.36"), std::string::npos) << rpt;
}

TEST_F(SolveCli, TheStyreneTrickleBedSolvesToTheOutletItsReadmeShows) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "trickle-bed", scratch / "tb");
  const Outcome r = kinrx("solve " + (scratch / "tb" / "styrene").string());
  ASSERT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find(" styrene: converged; report "), std::string::npos) << r.out;
  std::istringstream var(slurp(scratch / "tb" / "styrene.var"));
  double f = 0.0, c8h8 = 0.0;
  for (std::string line; std::getline(var, line);) {
    if (line.find("\tproduct stream\tflow\t") != std::string::npos) f = std::stod(line.substr(line.rfind('\t') + 1));
    if (line.find("\tproduct mole fractions\tC8H8\t") != std::string::npos)
      c8h8 = std::stod(line.substr(line.rfind('\t') + 1));
  }
  EXPECT_NEAR(f, 79.89, 0.005);
  EXPECT_NEAR(c8h8, 0.1238, 5e-5);
  const std::string rpt = slurp(scratch / "tb" / "styrene.rpt");
  EXPECT_NE(rpt.find("  LENGTH    TEMPERATURE     PRESSURE      VAP FRAC     HEAT FLUX     HEAT LOAD    "),
            std::string::npos)
      << rpt;
  EXPECT_NE(rpt.find(" 6.00E+00     3.800E+02     2.000E+03     4.989E-01"), std::string::npos) << rpt;
}

}  // namespace

// The stirred tank solved by the reference host's driver in the host's
// order of calls (configuration, request 1, layout, structure, start
// sequence, Newton on requests 2 and 7, report), with the real phase
// closure and host properties and a stand-in first-order kinetic block:
// closed forms, the adiabatic energy balance against an independent
// property call, the fixed count and its message, the variable listing,
// and no heap allocation in requests 2 and 7.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrvidx.h"
#include "reactors/cstr/tankrig.h"
#include "refhost/driver.h"
#include "refhost/driver_tank.h"
#include "refhost/unittab.h"
#include "refhost/units.h"
#include "support/alloc_count.h"
#include "support/cfgpass.h"
#include "support/fdcheck.h"

namespace {

using kinrx::fint;

std::string config(const char* phase, const char* heat, double lna) {
  std::string s = "TITLE = First order\nREACTOR CLASS = CSTR\nREACTOR PHASE = ";
  s += phase;
  s += "\nHEAT BALANCE = ";
  s += heat;
  s +=
      "\nREACTOR VOLUME (m3) = 2\nREACTION COMPONENTS = NC4H10, IC4H10\nFLOW RATE (kmol/h) = 10\n"
      "TEMPERATURE (K) = 400\nPRESSURE (kPa) = 500\nCOMPOSITION (MFRAC) = 0.9, 0.1\n"
      "REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\n"
      "REACTION DRIVING FORCE VARIABLES = NONE\nREACTION MECHANISM\nISOM : NC4H10 => IC4H10\nEND\n"
      "KINETIC PARAMETER DATA\n rxn   ln A    Ea\n 1     " +
      std::to_string(lna) + "    0.0\n end\n";
  return s;
}

// One configuration solved with the stand-in kinetic block.
struct Solved {
  kinrx_test::CfgPass pass;
  kinrx::CstrBlockGuard guard;
  refhost::BlockRun run;
  refhost::SolveOutcome out;
  std::string messages;
  explicit Solved(const std::string& cfg, refhost::ReactorFamily* family = nullptr) {
    refhost::set_unit_set("SI");
    kinrx::CSTR_BLOCKS.kin = {"kinetic rate block", kinrx_test::rig_kinetics, kinrx_test::rig_kin_sizes};
    pass.cfg(cfg);
    pass.host().keep_slots = true;
    EXPECT_EQ(pass.run(), 0) << pass.out();
    refhost::unit_attach_buffer(kinrx_test::kStd);
    refhost::unit_attach_buffer(kinrx_test::kErr);
    refhost::unit_attach_buffer(refhost::unit_for_purpose("RPT"));
    run.cfg = &pass.host();
    run.lustd = kinrx_test::kStd;
    run.luerr = kinrx_test::kErr;
    run.modttl = "fo";
    refhost::TankFamily tank;
    out = refhost::solve_block(run, family != nullptr ? *family : tank);
    messages = refhost::unit_buffer(kinrx_test::kStd);
  }
  double X(fint block, fint k = 1) const {
    return run.x[static_cast<std::size_t>(run.vidxtab[static_cast<std::size_t>(block - 1)] + k - 2)];
  }
  double k() { return std::exp(pass.v().RXNLNA(1)); }
};

TEST(TankDriver, FirstOrderIsothermalTankMatchesTheClosedForm) {
  for (const char* phase : {"VAPOR", "LIQUID"}) {
    SCOPED_TRACE(phase);
    Solved s(config(phase, "ISOTHERMAL", 2.0));
    ASSERT_EQ(s.out.status, refhost::SolveStatus::Converged) << s.messages << refhost::unit_buffer(kinrx_test::kErr);
    const double tau = s.X(kinrx::CB_TAU);
    EXPECT_NEAR(tau, s.X(kinrx::CB_VOL) / (s.X(kinrx::CB_PROD, 1) * s.X(kinrx::CB_PROD, 5)), 1e-12 * tau);
    EXPECT_NEAR(s.X(kinrx::CB_PRODX, 1), 0.9 / (1 + s.k() * tau), 1e-10);
    EXPECT_NEAR(s.X(kinrx::CB_PRODX, 2), 1 - 0.9 / (1 + s.k() * tau), 1e-10);
    EXPECT_NEAR(s.X(kinrx::CB_PROD, 1), 10.0, 1e-9);
    EXPECT_EQ(s.X(kinrx::CB_PROD, 2), 400.0);
    std::int64_t nfixed = 0;
    for (auto f : s.run.fixed) nfixed += f;
    EXPECT_EQ(nfixed, s.run.nvar - s.run.neq);
    EXPECT_NE(s.messages.find("The stirred-tank block converged in"), std::string::npos) << s.messages;
    const std::string rpt = refhost::unit_buffer(refhost::unit_for_purpose("RPT"));
    EXPECT_NE(rpt.find("S U M M A R Y"), std::string::npos) << rpt;
    EXPECT_EQ(rpt.find("nan"), std::string::npos);
  }
}

TEST(TankDriver, WithoutReactionTheProductIsTheFeed) {
  Solved s(config("VAPOR", "ADIABATIC", -80.0));
  ASSERT_EQ(s.out.status, refhost::SolveStatus::Converged) << s.messages;
  for (fint k = 1; k <= 5; ++k) EXPECT_NEAR(s.X(kinrx::CB_PROD, k), s.X(kinrx::CB_FEED, k), 1e-9 * std::fabs(s.X(kinrx::CB_FEED, k)) + 1e-12);
  EXPECT_NEAR(s.X(kinrx::CB_PRODX, 1), 0.9, 1e-15);
}

// Adiabatic: the product enthalpy is the host's at the product's converged
// T, P and composition, and the feed and product enthalpy flows agree.
TEST(TankDriver, AdiabaticTankBalancesTheEnthalpyFlows) {
  Solved s(config("VAPOR", "ADIABATIC", 2.0));
  ASSERT_EQ(s.out.status, refhost::SolveStatus::Converged) << s.messages;
  EXPECT_EQ(s.X(kinrx::CB_DUTY), 0.0);
  EXPECT_NE(s.X(kinrx::CB_PROD, 2), 400.0);  // the reaction heat moves the temperature
  kinrx::KinCfg& v = s.pass.v();
  std::vector<std::int64_t> thermo(v.THERMO.p, v.THERMO.p + 75);
  thermo[1] = 2;
  const std::int64_t phase = 1, n = 2;
  const double x[2] = {s.X(kinrx::CB_PRODX, 1), s.X(kinrx::CB_PRODX, 2)};
  const double t = s.X(kinrx::CB_PROD, 2), p = s.X(kinrx::CB_PROD, 3);
  double pl[20], pv[20], w[8];
  std::int64_t ierr = 0;
  const std::int64_t ids[2] = {v.COMPTAB(15, 1), v.COMPTAB(15, 2)};
  QVM_THERMO(thermo.data(), &phase, &n, ids, x, x, &t, &p, pl, pv, w, w + 2, w + 4, w + 6, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(s.X(kinrx::CB_PROD, 4), pv[2], 1e-9 * std::fabs(pv[2]));
  const double in = s.X(kinrx::CB_FEED, 1) * s.X(kinrx::CB_FEED, 4);
  const double outflow = s.X(kinrx::CB_PROD, 1) * s.X(kinrx::CB_PROD, 4);
  EXPECT_NEAR(in, outflow, 1e-9 * std::fabs(in));
}

// Request 7 against central differences of request 2, through the
// interface, with the real phase closure: each reacting phase, stream basis
// and heat balance.
TEST(TankDriver, RequestSevenMatchesCentralDifferencesOfRequestTwo) {
  for (const char* phase : {"VAPOR", "LIQUID"})
    for (const char* basis : {"MFRAC", "MOLES", "WFRAC", "MCONC"})
      for (const char* heat : {"ADIABATIC", "ISOTHERMAL"}) {
        SCOPED_TRACE(std::string(phase) + " " + basis + " " + heat);
        kinrx_test::CfgPass pass;
        kinrx::CstrBlockGuard guard;
        kinrx::CSTR_BLOCKS.kin = {"kinetic rate block", kinrx_test::rig_kinetics, kinrx_test::rig_kin_sizes};
        refhost::set_unit_set("SI");
        std::string cfg = config(phase, heat, 2.0);
        cfg.insert(cfg.find("REACTION MECHANISM"), std::string("STREAM CONCENTRATION TYPE = ") + basis + "\n");
        pass.cfg(cfg);
        pass.host().keep_slots = true;
        ASSERT_EQ(pass.run(), 0) << pass.out();
        refhost::BlockRun run;
        run.cfg = &pass.host();
        run.lustd = kinrx_test::kStd;
        run.luerr = kinrx_test::kErr;
        refhost::TankFamily tank;
        refhost::bind_config(run);
        refhost::call_interface(run, 1);
        ASSERT_TRUE(tank.layout(run) && tank.structure(run) && tank.start(run)) << refhost::unit_buffer(kinrx_test::kStd);
        EXPECT_EQ(run.cfg->v().CFGOPT(26), std::string(basis) == "MFRAC" ? 261 : std::string(basis) == "MOLES" ? 262 : std::string(basis) == "WFRAC" ? 263 : 264);
        std::vector<double> x = run.x;
        for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 0.002 * static_cast<double>(i % 7);
        run.f.assign(static_cast<std::size_t>(run.neq), 0.0);
        run.jacv.assign(static_cast<std::size_t>(run.nnz), 0.0);
        ASSERT_EQ(refhost::call_interface(run, 7, x.data()), 7) << refhost::unit_buffer(kinrx_test::kStd);
        const std::vector<double> jac(run.jacv.begin(), run.jacv.begin() + run.nnz);
        kinrx_test::FdOptions o;
        // Molar enthalpies of order 1e5 leave differencing noise of 1e-6 in
        // partials that are exactly 0.
        o.rtol = 2e-5;
        o.atol = 1e-4;
        const auto r = kinrx_test::check_jacobian(x, run.irow, run.jcol, jac, [&](const std::vector<double>& v) {
          refhost::call_interface(run, 2, v.data());
          return std::vector<double>(run.f.begin(), run.f.begin() + run.neq);
        }, o);
        EXPECT_TRUE(r.ok) << r.report;
      }
}

// A host that fixes the residence time as well: the count is off and the
// message names the block.
class OverFixed : public refhost::TankFamily {
 public:
  void roles(refhost::BlockRun& run) override {
    TankFamily::roles(run);
    run.role[static_cast<std::size_t>(run.vidxtab[kinrx::CB_TAU - 1] - 1)] = refhost::VarRole::Fixed;
  }
};

TEST(TankDriver, AFixedCountThatIsOffNamesTheBlock) {
  OverFixed fam;
  Solved s(config("VAPOR", "ISOTHERMAL", 2.0), &fam);
  EXPECT_EQ(s.out.status, refhost::SolveStatus::ConfigError);
  EXPECT_NE(s.messages.find("The stirred-tank block cannot be solved as specified:"), std::string::npos) << s.messages;
  EXPECT_NE(s.messages.find("row"), std::string::npos);
  EXPECT_NE(s.messages.find("(volume relation)"), std::string::npos) << s.messages;
  EXPECT_NE(s.messages.find("\"residence time\" (1)"), std::string::npos) << s.messages;
}

TEST(TankDriver, VariableListingNamesBlocksComponentsAndReactions) {
  Solved s(config("VAPOR", "ISOTHERMAL", 2.0));
  ASSERT_EQ(s.out.status, refhost::SolveStatus::Converged) << s.messages;
  const auto path = s.pass.dir() / "fo.var";
  ASSERT_TRUE(refhost::write_var_listing(path.string(), s.run.x, s.run.fixed, s.run.names));
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(static_cast<std::int64_t>(lines.size()), s.run.nvar + 1);
  auto line_of = [&](fint block, fint k) { return lines[static_cast<std::size_t>(s.run.vidxtab[block - 1] + k - 1)]; };
  EXPECT_EQ(line_of(kinrx::CB_FEEDX, 1), std::to_string(s.run.vidxtab[kinrx::CB_FEEDX - 1]) + "\tfeed mole fractions\tNC4H10\tfixed\t0.9");
  EXPECT_EQ(line_of(kinrx::CB_FEED, 2), "2\tfeed stream\ttemperature\tfixed\t400");
  EXPECT_NE(line_of(kinrx::CB_LNA, 1).find("\tfirst rate-constant parameters\tISOM\tfixed\t2"), std::string::npos)
      << line_of(kinrx::CB_LNA, 1);
  EXPECT_NE(line_of(kinrx::CB_NETGEN, 2).find("\tnet generation rates\tIC4H10\tfree\t"), std::string::npos);
  EXPECT_NE(line_of(kinrx::CB_PROD, 2).find("\tproduct stream\ttemperature\tfixed\t400"), std::string::npos);
}

// The library's part of requests 2 and 7 (the interface, the tank's
// assembly and groups, the units service's look-ups) allocates nothing; the
// host's property routine, which allocates, is replaced by the stand-in
// phase closure here.
TEST(TankDriver, RequestsTwoAndSevenAllocateNothing) {
  kinrx::CstrBlockGuard outer;
  kinrx::CSTR_BLOCKS.phase = {"product phase closure", kinrx_test::rig_phase, kinrx_test::rig_phase_sizes};
  Solved s(config("VAPOR", "ISOTHERMAL", 2.0));
  ASSERT_EQ(s.out.status, refhost::SolveStatus::Converged) << s.messages;
  s.run.f.assign(static_cast<std::size_t>(s.run.neq), 0.0);
  s.run.jacv.assign(static_cast<std::size_t>(s.run.nnz), 0.0);
  const std::int64_t before = kinrx_test::allocation_count();
  refhost::call_interface(s.run, 2);
  refhost::call_interface(s.run, 7);
  EXPECT_EQ(kinrx_test::allocation_count() - before, 0);
  EXPECT_EQ(s.run.ireq_last, 7);
}

}  // namespace

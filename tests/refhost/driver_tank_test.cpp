// The stirred tank solved by the reference host's driver in the host's
// order of calls (configuration, user lists, request 1, layout, structure,
// start sequence, Newton on requests 2 and 7, report) with the library's
// own blocks and the host's properties: the closed forms of a first-order,
// a reversible and a user-kinetics tank, no reaction, the adiabatic energy
// balance against an independent property call, the fixed count and its
// message, the variable listing with the user variables' names, a golden
// report, and no heap allocation in requests 2 and 7.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "kinetics/kinstate.h"
#include "reactors/cstr/cstr.h"
#include "reactors/cstr/tankrig.h"
#include "reactors/cstr/tankrun.h"
#include "refhost/dispatch.h"
#include "support/alloc_count.h"

namespace {

using kinrx::fint;
using kinrx_test::TankCfg;
using kinrx_test::TankRun;

// The effective first-order rate constant of a tank whose reaction has
// ln A = lna and E = 0: the rate in the host's units is KINRPAR(5) k times
// the concentration in the data's units, KINRPAR(2) x / vm.
double k_eff(TankRun& t, double lna) { return t.pass.v().KINRPAR(5) * t.pass.v().KINRPAR(2) * std::exp(lna); }

TankCfg first_order(const char* phase, const char* heat, double lna) {
  TankCfg c;
  c.phase = phase;
  c.heat = heat;
  c.after = TankCfg::rate_data({{lna, 0.0}});
  return c;
}

// tau as the volume relation defines it.
double tau_of(const TankRun& t) { return t.X(kinrx::CB_VOL) / (t.X(kinrx::CB_PROD, 1) * t.X(kinrx::CB_PROD, 5)); }

TEST(TankDriver, FirstOrderIsothermalTankMatchesTheClosedForm) {
  for (const char* phase : {"VAPOR", "LIQUID"}) {
    SCOPED_TRACE(phase);
    TankRun t(first_order(phase, "ISOTHERMAL", 0.7).text());
    ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
    const double tau = t.X(kinrx::CB_TAU), k = k_eff(t, 0.7);
    EXPECT_NEAR(tau, tau_of(t), 1e-12 * tau);
    EXPECT_NEAR(t.X(kinrx::CB_PRODX, 1), 0.9 / (1 + k * tau), 1e-8);
    EXPECT_NEAR(t.X(kinrx::CB_PRODX, 2), 1 - 0.9 / (1 + k * tau), 1e-8);
    EXPECT_NEAR(t.X(kinrx::CB_PROD, 1), 10.0, 1e-9);
    EXPECT_EQ(t.X(kinrx::CB_PROD, 2), 400.0);
    EXPECT_GT(t.X(kinrx::CB_PRODX, 2), 0.12);  // a real conversion
    EXPECT_EQ(t.nfixed(), t.run.nvar - t.run.neq);
    EXPECT_NE(t.messages().find("The stirred-tank block converged in"), std::string::npos) << t.messages();
    EXPECT_NE(t.report().find("S U M M A R Y"), std::string::npos) << t.report();
  }
}

// A <=> B, first order both ways: x_A = (x_A0 + k tau / K) / (1 + k tau
// (1 + 1/K)), K = exp(c0) with the multiplier 100 and no temperature terms.
TEST(TankDriver, ReversibleTankMatchesTheClosedForm) {
  for (const char* phase : {"VAPOR", "LIQUID"}) {
    SCOPED_TRACE(phase);
    TankCfg c = first_order(phase, "ISOTHERMAL", 0.4);
    c.mechanism = "ISOM : NC4H10 <=> IC4H10\n";
    c.after =
        "KINETIC PARAMETER DATA\n rxn ln A E\n 1  0.4  0.0\n equilibrium constants\n rxn rev c0 c1 c2 c3\n"
        " 1 1  0.8  0.0  0.0  0.0\n multipliers\n 1 100.0\n end\n";
    TankRun t(c.text());
    ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
    const double tau = tau_of(t), k = k_eff(t, 0.4), K = std::exp(0.8);
    EXPECT_NEAR(t.X(kinrx::CB_PRODX, 1), (0.9 + k * tau / K) / (1 + k * tau * (1 + 1 / K)), 1e-8);
    EXPECT_GT(t.X(kinrx::CB_PRODX, 2), 0.12);
  }
}

// User kinetics (cstr_block_test.cpp's class, registered here): r = k KA
// c_A, KA the class variable PROCUSER starts at 0.5.
void ukrate(const char* mode, const char*, const fint*, const fint*, const fint*, const fint*, const fint*, const fint*,
            const fint*, const double*, const fint*, const fint*, const double*, const fint* uksect, const double* v,
            double* rate, double* drate, fint* npos, fint* ipos, const fint*, const fint*, fint*, kinrx::flen,
            kinrx::flen) {
  const fint pk = uksect[4], pn = uksect[9], pc = uksect[2];
  if (*mode == 'S') {
    *npos = 3;
    ipos[0] = pk, ipos[1] = pn, ipos[2] = pc;
  } else if (*mode == 'J') {
    *npos = 3;
    drate[0] = v[pn - 1] * v[pc - 1], drate[1] = v[pk - 1] * v[pc - 1], drate[2] = v[pk - 1] * v[pn - 1];
  } else if (*mode == 'R') {
    *rate = v[pk - 1] * v[pn - 1] * v[pc - 1];
  }
}

struct UserKinetics {
  UserKinetics() {
    kinrx::kin_state_reset();
    refhost::reset_dispatcher();
    refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&ukrate>());
  }
  ~UserKinetics() {
    kinrx::kin_state_reset();
    refhost::reset_dispatcher();
  }
};

TEST(TankDriver, UserKineticsTankMatchesTheClosedFormAndNamesItsVariables) {
  UserKinetics uk;
  TankCfg c = first_order("VAPOR", "ISOTHERMAL", 0.9);
  c.mechanism = "ISOM : NC4H10 => IC4H10 : USER\n";
  c.after = "USER KINETIC CLASSES = 1\nUSER 1 NONDISCRETIZED CLASS VARIABLES = 1\nUSER 1 NDCV NAME (1) = KADS\n"
            "USER 1 NDCV VALUE (1) = 0.5\nUSER 1 NONDISCRETIZED REACTION VARIABLES = 1\n" + c.after;
  TankRun t(c.text());
  ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
  EXPECT_EQ(t.X(kinrx::CB_USR7), 0.5);  // PROCUSER's start value, held
  const double k = k_eff(t, 0.9) * 0.5, tau = tau_of(t);
  EXPECT_NEAR(t.X(kinrx::CB_PRODX, 1), 0.9 / (1 + k * tau), 1e-8);
  // The listing names the user variables as PROCUSER does.
  EXPECT_EQ(t.run.names.block_name(t.at(kinrx::CB_USR7)), "user nondiscretized variables (word 7)");
  EXPECT_EQ(t.run.names.entity(t.at(kinrx::CB_USR7)), "USR1_KADS");
  EXPECT_EQ(t.run.names.entity(t.at(kinrx::CB_USR6)), "ISOM_NDRV1");
  EXPECT_EQ(t.run.fixed[static_cast<std::size_t>(t.at(kinrx::CB_USR7) - 1)], 1);
}

// PROCUSER writes complete lists longer than the configuration's own 300
// entries: two user reactions with 200 reaction variables each give 400
// names and start values, every one in the listing.
TEST(TankDriver, CompleteUserListsLongerThanTheConfigurationsAreNamed) {
  UserKinetics uk;
  TankCfg c = first_order("VAPOR", "ISOTHERMAL", 0.2);
  c.components = "NC4H10, IC4H10, C3H8";
  c.composition = "0.8, 0.1, 0.1";
  c.mechanism = "R1 : NC4H10 => IC4H10 : USER\nR2 : NC4H10 => C3H8 : USER\n";
  c.after = "USER KINETIC CLASSES = 1\nUSER 1 NONDISCRETIZED CLASS VARIABLES = 1\nUSER 1 NDCV VALUE (1) = 0.25\n"
            "USER 1 NONDISCRETIZED REACTION VARIABLES = 200\nUSER 1 NDRV VALUE (200) = 7.5\n" +
            TankCfg::rate_data({{0.2, 0.0}, {-0.5, 0.0}});
  TankRun t(c.text());
  ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
  ASSERT_EQ(t.run.nusr3, 401);
  EXPECT_EQ(t.length(kinrx::CB_USR6), 400);
  EXPECT_EQ(t.run.names.entity(t.at(kinrx::CB_USR6, 400)), "R2_NDRV200");
  EXPECT_EQ(t.X(kinrx::CB_USR6, 200), 7.5);
  EXPECT_EQ(t.X(kinrx::CB_USR6, 400), 7.5);
  EXPECT_EQ(t.X(kinrx::CB_USR6, 399), 0.0);
  EXPECT_EQ(t.X(kinrx::CB_USR7), 0.25);
}

// A reaction switched off: the product is the feed.
TEST(TankDriver, WithoutReactionTheProductIsTheFeed) {
  TankCfg c = first_order("VAPOR", "ADIABATIC", 2.0);
  c.mechanism = "ISOM : NC4H10 => IC4H10 : OFF\n";
  TankRun t(c.text());
  ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
  for (fint k = 1; k <= 5; ++k)
    EXPECT_NEAR(t.X(kinrx::CB_PROD, k), t.X(kinrx::CB_FEED, k), 1e-9 * std::fabs(t.X(kinrx::CB_FEED, k)) + 1e-12);
  EXPECT_NEAR(t.X(kinrx::CB_PRODX, 1), 0.9, 1e-15);
  EXPECT_EQ(t.X(kinrx::CB_NETGEN, 1), 0.0);
}

// Adiabatic: the product enthalpy is the host's at the product's converged
// T, P and composition, and the feed and product enthalpy flows agree.
TEST(TankDriver, AdiabaticTankBalancesTheEnthalpyFlows) {
  for (const char* phase : {"VAPOR", "LIQUID"}) {
    SCOPED_TRACE(phase);
    TankRun t(first_order(phase, "ADIABATIC", 0.7).text());
    ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
    EXPECT_EQ(t.X(kinrx::CB_DUTY), 0.0);
    EXPECT_GT(std::fabs(t.X(kinrx::CB_PROD, 2) - 400.0), 1.0);  // the reaction heat moves the temperature
    kinrx::KinCfg& v = t.pass.v();
    std::vector<std::int64_t> thermo(v.THERMO.p, v.THERMO.p + 75);
    thermo[1] = 2;
    const std::int64_t ph = std::string(phase) == "VAPOR" ? 1 : -1, n = 2;
    const double x[2] = {t.X(kinrx::CB_PRODX, 1), t.X(kinrx::CB_PRODX, 2)};
    const double temp = t.X(kinrx::CB_PROD, 2), p = t.X(kinrx::CB_PROD, 3);
    double pl[20], pv[20], w[8];
    std::int64_t ierr = 0;
    const std::int64_t ids[2] = {v.COMPTAB(15, 1), v.COMPTAB(15, 2)};
    QVM_THERMO(thermo.data(), &ph, &n, ids, x, x, &temp, &p, pl, pv, w, w + 2, w + 4, w + 6, &ierr);
    ASSERT_EQ(ierr, 0);
    const double h = ph == 1 ? pv[2] : pl[2];
    EXPECT_NEAR(t.X(kinrx::CB_PROD, 4), h, 1e-9 * std::fabs(h));
    const double in = t.X(kinrx::CB_FEED, 1) * t.X(kinrx::CB_FEED, 4);
    const double out = t.X(kinrx::CB_PROD, 1) * t.X(kinrx::CB_PROD, 4);
    EXPECT_NEAR(in, out, 1e-9 * std::fabs(in));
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
  TankRun t(first_order("VAPOR", "ISOTHERMAL", 0.7).text());
  EXPECT_EQ(t.solve(&fam).status, refhost::SolveStatus::ConfigError);
  const std::string m = t.messages();
  EXPECT_NE(m.find("The stirred-tank block cannot be solved as specified:"), std::string::npos) << m;
  EXPECT_NE(m.find("(volume relation)"), std::string::npos) << m;
  EXPECT_NE(m.find("\"residence time\" (1)"), std::string::npos) << m;
}

TEST(TankDriver, VariableListingNamesBlocksComponentsAndReactions) {
  TankRun t(first_order("VAPOR", "ISOTHERMAL", 0.7).text());
  ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
  const auto path = t.pass.dir() / "fo.var";
  ASSERT_TRUE(refhost::write_var_listing(path.string(), t.run.x, t.run.fixed, t.run.names));
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(static_cast<std::int64_t>(lines.size()), t.run.nvar + 1);
  auto line_of = [&](fint block, fint k) { return lines[static_cast<std::size_t>(t.at(block, k))]; };
  EXPECT_EQ(line_of(kinrx::CB_FEEDX, 1), std::to_string(t.at(kinrx::CB_FEEDX)) + "\tfeed mole fractions\tNC4H10\tfixed\t0.9");
  EXPECT_EQ(line_of(kinrx::CB_FEED, 2), "2\tfeed stream\ttemperature\tfixed\t400");
  EXPECT_NE(line_of(kinrx::CB_LNA, 1).find("\tfirst rate-constant parameters\tISOM\tfixed\t0.7"), std::string::npos)
      << line_of(kinrx::CB_LNA, 1);
  EXPECT_NE(line_of(kinrx::CB_NETGEN, 2).find("\tnet generation rates\tIC4H10\tfree\t"), std::string::npos);
  EXPECT_NE(line_of(kinrx::CB_PROD, 2).find("\tproduct stream\ttemperature\tfixed\t400"), std::string::npos);
}

// The report of a small solved tank, line for line.
TEST(TankDriver, GoldenReportOfASolvedTank) {
  TankCfg c = first_order("LIQUID", "ISOTHERMAL", 0.7);
  c.components = "NC4H10, IC4H10, C3H8";  // an inert of another molecular weight
  c.composition = "0.8, 0.1, 0.1";
  TankRun t(c.text(), {}, "small");
  ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
  const std::string want =
      kinrx_test::CfgPass::read_file(std::string(KINRX_FIXTURES) + "/reactors/cstr/solved.golden");
  EXPECT_EQ(t.report(), want);
  // The product's mole fractions are the closed form's.
  const double x1 = 0.8 / (1 + k_eff(t, 0.7) * tau_of(t));
  EXPECT_NEAR(t.X(kinrx::CB_PRODX, 1), x1, 1e-8);
  char pct[16];
  std::snprintf(pct, sizeof pct, "%7.2f", 100 * x1);
  EXPECT_NE(t.report().find(std::string(pct) + "\n  IC4H10"), std::string::npos) << pct;
}

// The library's part of requests 2 and 7 (the interface, the tank's
// assembly and groups, the rate block, the units service's look-ups)
// allocates nothing; the host's property routine, which allocates, is
// replaced by the stand-in phase closure here.
TEST(TankDriver, RequestsTwoAndSevenAllocateNothing) {
  kinrx::CstrBlockGuard guard;
  kinrx::CSTR_BLOCKS.phase = {"product phase closure", kinrx_test::rig_phase, kinrx_test::rig_phase_sizes};
  TankCfg c = first_order("VAPOR", "ISOTHERMAL", 0.7);
  c.mechanism = "ISOM : NC4H10 <=> IC4H10\n";
  c.options = "REACTION RATE VARIABLES = ALL\nREACTION COEFFICIENT VARIABLES = ALL\n";
  c.after = "KINETIC PARAMETER DATA\n rxn ln A E\n 1  0.4  0.5\n equilibrium constants\n rxn rev c0 c1 c2 c3\n"
            " 1 1  0.8  100.0  0.0  0.0\n multipliers\n 1 100.0\n end\n";
  TankRun t(c.text());
  ASSERT_EQ(t.solve().status, refhost::SolveStatus::Converged) << t.messages();
  t.run.f.assign(static_cast<std::size_t>(t.run.neq), 0.0);
  t.run.jacv.assign(static_cast<std::size_t>(t.run.nnz), 0.0);
  const std::int64_t before = kinrx_test::allocation_count();
  refhost::call_interface(t.run, 2);
  refhost::call_interface(t.run, 7);
  EXPECT_EQ(kinrx_test::allocation_count() - before, 0);
  EXPECT_EQ(t.run.ireq_last, 7);
}

}  // namespace

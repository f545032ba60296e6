// The stirred tank with the library's own blocks, over a table of tank
// configurations (each reacting phase, stream basis and heat balance,
// reversible reactions, activity classes, the catalyst holdup, the
// reference-temperature form, extended reactions and user kinetics):
// request 7 against central differences of request 2, the host's fixed
// count against variables minus equations, and a converged solution.
#include <gtest/gtest.h>

#include <random>

#include "kinetics/kinstate.h"
#include "reactors/cstr/cstr.h"
#include "refhost/dispatch.h"
#include "support/ukin_first_order.h"
#include "tankrun.h"

namespace {

using kinrx::fint;
using kinrx_test::TankCfg;
using kinrx_test::TankRun;

// ---- user kinetics (support/ukin_first_order.h).

struct UserRoutines {
  UserRoutines() {
    kinrx::kin_state_reset();
    refhost::reset_dispatcher();
    refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&kinrx_test::first_order_rate>());
    refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&kinrx_test::class_equation>());
  }
  ~UserRoutines() {
    kinrx::kin_state_reset();
    refhost::reset_dispatcher();
  }
};

const char* kUserClass =
    "USER KINETIC CLASSES = 1\nUSER 1 DISCRETIZED CLASS VARIABLES = 1\nUSER 1 DISCRETIZED CLASS EQUATIONS = 1\n"
    "USER 1 NONDISCRETIZED CLASS VARIABLES = 1\nUSER 1 NDCV NAME (1) = KADS\nUSER 1 NDCV VALUE (1) = 0.5\n"
    "USER 1 DCV NAME (1) = SURF\n";

// ---- the table ------------------------------------------------------------------

struct Case {
  const char* name;
  TankCfg (*make)();
  fint block, length;  // a layout block the case must have, and its length
};

TankCfg first_order(const char* phase, const char* heat, const char* basis) {
  TankCfg c;
  c.phase = phase;
  c.heat = heat;
  c.basis = basis;
  c.after = TankCfg::rate_data({{1.0, 0.5}});
  return c;
}

TankCfg reversible_liquid() {
  TankCfg c;
  c.phase = "LIQUID";
  c.components = "C2H5OH, C2H4O2, C4H8O2, H2O";
  c.composition = "0.45, 0.45, 0.05, 0.05";
  c.temperature = "350";
  c.pressure = "200";
  c.options = "REACTION RATE VARIABLES = ALL\nREACTION COEFFICIENT VARIABLES = ALL\n"
              "REACTION DRIVING FORCE VARIABLES = ALL\n";
  c.mechanism = "ESTER : C2H5OH + C2H4O2 <=> C4H8O2 + H2O\n";
  c.after =
      "KINETIC PARAMETER DATA\n rxn ln A E\n 1  -1.0  0.4\n equilibrium constants\n rxn rev c0 c1 c2 c3\n"
      " 1 1  0.355  361.0  2.0e3  -1.0e5\n multipliers\n 1 100.0\n end\n";
  return c;
}

const Case kCases[] = {
    {"vapour_isothermal_mfrac", [] { return first_order("VAPOR", "ISOTHERMAL", "MFRAC"); }, kinrx::CB_LNA, 1},
    {"vapour_adiabatic_moles", [] { return first_order("VAPOR", "ADIABATIC", "MOLES"); }, kinrx::CB_DUTY, 1},
    {"vapour_radiant_wfrac", [] { return first_order("VAPOR", "RADIANT", "WFRAC"); }, kinrx::CB_DUTY, 1},
    {"liquid_adiabatic_mconc", [] { return first_order("LIQUID", "ADIABATIC", "MCONC"); }, kinrx::CB_DUTY, 1},
    {"liquid_isothermal_wfrac", [] { return first_order("LIQUID", "ISOTHERMAL", "WFRAC"); }, kinrx::CB_DUTY, 1},
    {"liquid_flux_moles", [] { return first_order("LIQUID", "FLUX DRIVEN", "MOLES"); }, kinrx::CB_DUTY, 1},
    {"reversible_liquid_all_variables", reversible_liquid, kinrx::CB_KEQVAR, 1},
    {"reversible_vapour_partial_pressures",
     [] {
       TankCfg c = first_order("VAPOR", "ADIABATIC", "MFRAC");
       c.options += "REACTION DRIVING FORCE UNIT = ATM\n";
       c.mechanism = "ISOM : NC4H10 <=> IC4H10 : TEMP\n";
       c.after =
           "KINETIC PARAMETER DATA\n rxn ln A E\n 1  0.5  0.3\n equilibrium constants\n rxn rev c0 c1 c2 c3\n"
           " 1 1  0.2  150.0  0.0  0.0\n multipliers\n 1 100.0\n temperature exponents\n rxn n\n 1  0.7\n end\n";
       return c;
     },
     kinrx::CB_TEXP, 1},
    {"reverse_term_off_some_variables",
     [] {
       TankCfg c = reversible_liquid();
       c.options = "REACTION RATE VARIABLES = ALL\nREACTION COEFFICIENT VARIABLES = NONE\n";
       c.mechanism = "ESTER : C2H5OH + C2H4O2 <=> C4H8O2 + H2O : REVO\n";
       return c;
     },
     kinrx::CB_RATE, 1},
    {"activity_classes",
     [] {
       TankCfg c = first_order("VAPOR", "ISOTHERMAL", "MFRAC");
       c.components = "CH4, H2O, CO, H2";
       c.composition = "0.3, 0.6, 0.05, 0.05";
       c.temperature = "900";
       c.pressure = "2000";
       c.mechanism = "SMR : CH4 + H2O => CO + 3*H2\nRVS : CO + 3*H2 => CH4 + H2O\n";
       c.after = "ACTIVITY CLASS NAME = Coke, Sulfur\nACTIVITY (SMR) = Coke, Sulfur\nACTIVITY (RVS) = Sulfur\n" +
                 TankCfg::rate_data({{-2.0, 1.0}, {-4.0, 0.5}});
       return c;
     },
     kinrx::CB_ACT, 3},
    {"heterogeneous_holdup",
     [] {
       TankCfg c = first_order("VAPOR", "ADIABATIC", "MCONC");
       c.options += "DEFAULT REACTION TYPE = HETEROGENEOUS\nCATALYST PARTICLE DENSITY (kg/m3) = 1200\n"
                    "VOID FRACTION = 0.4\n";
       c.after = TankCfg::rate_data({{-6.0, 0.5}});
       return c;
     },
     kinrx::CB_HOLD2, 1},
    {"reference_temperature",
     [] {
       TankCfg c = first_order("LIQUID", "ISOTHERMAL", "MFRAC");
       c.options += "RATE CONSTANT CALCULATION METHOD = REFERENCE\nRATE CONSTANT REFERENCE TEMPERATURE (K) = 380\n";
       c.after = TankCfg::rate_data({{0.8, 4.0}});
       return c;
     },
     kinrx::CB_TREF, 1},
    {"extended_reactions",
     [] {
       TankCfg c = first_order("VAPOR", "ISOTHERMAL", "MFRAC");
       c.components = "C2H6, CH4, H2, CO, CO2, H2O";
       c.composition = "0.3, 0.2, 0.1, 0.1, 0.1, 0.2";
       c.temperature = "800";
       c.pressure = "1000";
       c.options = "REACTION RATE VARIABLES = ALL\nREACTION COEFFICIENT VARIABLES = NONE\n";
       c.mechanism = "CRK : C2H6 => (CO + H2) + (CO + CO2) : EXTG\nEX1 : CH4 + H2O => CO + H2 : EXT1\n";
       c.after = TankCfg::rate_data({{-3.0, 0.5}, {-3.5, 0.4}});
       return c;
     },
     kinrx::CB_EXGRP, 2},
    {"user_kinetics",
     [] {
       TankCfg c = first_order("VAPOR", "ADIABATIC", "MFRAC");
       c.mechanism = "ISOM : NC4H10 => IC4H10 : USER\n";
       c.after = std::string(kUserClass) + TankCfg::rate_data({{0.5, 0.2}});
       return c;
     },
     kinrx::CB_USR4, 1},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TankTable : public ::testing::TestWithParam<Case> {
 protected:
  UserRoutines user;
};

TEST_P(TankTable, JacobianFixedCountAndSolution) {
  const TankCfg cfg = GetParam().make();
  TankRun t(cfg.text());
  ASSERT_EQ(t.read_errors, 0) << t.pass.out();
  ASSERT_TRUE(t.prepare()) << t.messages();
  // The feature the case is about is part of the layout.
  EXPECT_EQ(t.length(GetParam().block), GetParam().length) << "layout block " << GetParam().block;

  // Request 7 against central differences of request 2, at the start
  // values changed a little (the same signs).
  std::vector<double> x = t.run.x;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-0.01, 0.01);
  for (double& v : x) v *= 1.0 + u(rng);
  const kinrx_test::FdResult r = t.check(x);
  EXPECT_TRUE(r.ok) << r.report;

  // The host's fixed variables: one per variable without an equation.
  const refhost::FixedResult fx =
      refhost::complete_fixed(t.run.nvar, t.run.neq, t.run.irow, t.run.jcol, t.run.role, t.run.names);
  ASSERT_TRUE(fx.ok) << (fx.message.empty() ? "" : fx.message[0]);
  EXPECT_EQ(fx.nfixed, t.run.nvar - t.run.neq);

  // The whole run converges, with the same count.
  TankRun s(cfg.text());
  const refhost::SolveOutcome out = s.solve();
  ASSERT_EQ(out.status, refhost::SolveStatus::Converged) << s.messages();
  EXPECT_EQ(s.nfixed(), s.run.nvar - s.run.neq);
  EXPECT_EQ(s.report().find("nan"), std::string::npos) << s.report();
}

INSTANTIATE_TEST_SUITE_P(Configurations, TankTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// One call of the structure export on a prepared tank's configuration with
// the given capacity (every list) and integer work; every list holds
// kGuard more words than the capacity, filled with -7, to see what is
// written past it.
constexpr fint kGuard = 16;
struct Nmas {
  fint neq = 0, nnz = 0, nerr = 0;
  std::vector<fint> irow, jcol, sa, sb, sc, sd, se, sf, sg;
  std::vector<fint> gnzptr = std::vector<fint>(8), sgrpw = std::vector<fint>(7), saptr = std::vector<fint>(8),
                    scptr = std::vector<fint>(8), septr = std::vector<fint>(8), sfptr = std::vector<fint>(8),
                    sgptr = std::vector<fint>(8);
  bool untouched_past(fint cap) const {
    for (const auto* l : {&irow, &jcol, &sa, &sb, &sc, &sd, &se, &sf, &sg})
      for (std::size_t k = static_cast<std::size_t>(cap); k < l->size(); ++k)
        if ((*l)[k] != -7) return false;
    return true;
  }
};

Nmas nmas(TankRun& t, fint cap, fint liwk) {
  kinrx::KinCfg& v = t.pass.v();
  refhost::BlockRun& r = t.run;
  Nmas o;
  for (auto* l : {&o.irow, &o.jcol, &o.sa, &o.sb, &o.sc, &o.sd, &o.se, &o.sf, &o.sg})
    l->assign(static_cast<std::size_t>(cap + kGuard), -7);
  std::vector<fint> iwork(static_cast<std::size_t>(liwk + kGuard), -7);
  std::vector<double> rwork = r.rwork;
  const fint lrwk = static_cast<fint>(rwork.size());
  fint unread = 0;
  o.nnz = cap;
  refhost::unit_attach_buffer(kinrx_test::kStd);
  CSTRNMAS(&r.ncomp, &r.nrxn, &r.nrev, &r.next, &r.nextcf, &r.nexgrp, &r.ntexp, &r.nactcl, v.THERMO.p, v.GENOPT.p,
           v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.INTRIDX.p, v.INTPIDX.p, v.INTRCOEF.p,
           v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p, v.SPPRXN.p, v.SPPPOS.p, v.ORDPTR.p,
           v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p, v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p,
           &unread, v.ATOMCNT.p, &unread, &o.neq, &o.nnz, o.gnzptr.data(), o.irow.data(), o.jcol.data(),
           r.vidxtab.data(), r.gptr.data(), r.gidx.data(), o.sgrpw.data(), o.saptr.data(), o.sa.data(), o.sb.data(),
           o.scptr.data(), o.sc.data(), o.sd.data(), o.septr.data(), o.se.data(), o.sfptr.data(), o.sf.data(),
           o.sgptr.data(), o.sg.data(), &liwk, iwork.data(), &lrwk, rwork.data(), &r.lustd, &r.luerr, &o.nerr);
  for (std::size_t k = static_cast<std::size_t>(liwk); k < iwork.size(); ++k) EXPECT_EQ(iwork[k], -7) << k;
  return o;
}

// The structure export's capacity code with the real blocks: a host that
// starts small and grows its lists (and three words of integer work per
// capacity word) on every code 20 reaches the pattern of a generous
// capacity, and nothing is ever written past the lists.
// A tank whose reacting phase is neither vapour nor liquid is refused, also
// after a vapour tank in the same process (the phase word of a routine is
// not carried over from the last block).
TEST(TankPhase, AMixedReactingPhaseIsRefusedAfterAVapourTank) {
  {
    TankRun vapour(first_order("VAPOR", "ISOTHERMAL", "MFRAC").text());
    ASSERT_TRUE(vapour.prepare()) << vapour.messages();
    ASSERT_EQ(vapour.solve().status, refhost::SolveStatus::Converged) << vapour.messages();
  }
  TankRun mixed(first_order("VL", "ISOTHERMAL", "MFRAC").text());
  ASSERT_EQ(mixed.read_errors, 0) << mixed.messages();
  EXPECT_FALSE(mixed.prepare());
  EXPECT_NE(mixed.messages().find("The stirred tank evaluates one reacting phase"), std::string::npos)
      << mixed.messages();
}

TEST(TankCapacity, GrowingOnTheCapacityCodeReachesTheWholePattern) {
  UserRoutines user;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TankRun t(c.make().text());
    ASSERT_TRUE(t.prepare()) << t.messages();
    fint cap = 1;
    int rounds = 0;
    Nmas o;
    for (; rounds < 10; ++rounds) {
      o = nmas(t, cap, 3 * cap);
      ASSERT_TRUE(o.untouched_past(cap)) << "capacity " << cap;
      if (o.nerr != 20) break;
      ASSERT_GT(o.nnz, cap);
      cap = o.nnz;
    }
    ASSERT_EQ(o.nerr, 0) << t.messages();
    EXPECT_LE(rounds, 8);  // at most one round per step (stream relations, seven groups)
    EXPECT_EQ(o.nnz, t.run.nnz);
    EXPECT_EQ(o.neq, t.run.neq);
    EXPECT_EQ(std::vector<fint>(o.irow.begin(), o.irow.begin() + o.nnz), t.run.irow);
    EXPECT_EQ(std::vector<fint>(o.jcol.begin(), o.jcol.begin() + o.nnz), t.run.jcol);
    EXPECT_EQ(o.sgrpw, t.run.sgrpw);
    // One word less than the capacity that served fails again.
    const Nmas s = nmas(t, cap - 1, 3 * cap);
    EXPECT_EQ(s.nerr, 20);
    EXPECT_GE(s.nnz, cap);
    EXPECT_TRUE(s.untouched_past(cap - 1));
  }
}

// Too little integer work for the rate block's pattern combination (the
// phase closure's fits) comes back as a capacity whose three words per
// pair cover it; the block's box says how much it needs.
TEST(TankCapacity, ShortIntegerWorkOfTheRateBlockIsTheCapacityCode) {
  UserRoutines user;
  TankRun t(kCases[9].make().text());  // activity classes: the rate block's raw list is the longest
  ASSERT_STREQ(kCases[9].name, "activity_classes");
  ASSERT_TRUE(t.prepare()) << t.messages();
  const fint n = t.run.ncomp, cap = t.run.nnz + 100;
  ASSERT_GT(t.run.sgrpw[2], 17 * n + 6);
  const Nmas o = nmas(t, cap, 3 * (17 * n + 6));
  EXPECT_EQ(o.nerr, 20);
  EXPECT_GE(3 * o.nnz, 3 * t.run.sgrpw[2]);
  EXPECT_NE(refhost::unit_buffer(kinrx_test::kStd).find("LIWK has at least to be"), std::string::npos);
  const Nmas g = nmas(t, std::max(cap, o.nnz), 3 * std::max(cap, o.nnz));
  EXPECT_EQ(g.nerr, 0) << refhost::unit_buffer(kinrx_test::kStd);
  EXPECT_EQ(g.nnz, t.run.nnz);
}

}  // namespace

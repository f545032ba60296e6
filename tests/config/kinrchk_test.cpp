// Reaction-set checks on networks filled directly into the host arrays:
// balances against hand-counted atoms and weights, the tolerances at their
// edges, group-extended reactions, and the free-radical rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/reader.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"

namespace {

constexpr std::int64_t kStd = 81;
constexpr std::int64_t kErr = 82;

using kinrx::fint;

struct Comp {
  const char* name;
  double c, h, o, n, s, mw;
  fint cls = 1;
};

struct Term {
  fint comp;
  double coef;
};

// A network held in a host argument set.
class Net {
 public:
  explicit Net(const std::vector<Comp>& comps) : host_(std::make_unique<refhost::KinCfgHost>(20, 4)) {
    host_->fill(0);
    host_->set_name("CHK");
    kinrx::KinCfg& a = v();
    *a.LUSTD = kStd;
    *a.LUERR = kErr;
    a.KINOPT(2) = 20;
    a.KDIMS(1) = static_cast<fint>(comps.size());
    for (fint i = 1; i <= a.KDIMS(1); ++i) {
      const Comp& c = comps[i - 1];
      const std::string nm = c.name;
      std::memcpy(a.COMPNAM(i), (nm + std::string(32 - nm.size(), ' ')).data(), 32);
      a.COMPNLEN(i) = static_cast<fint>(nm.size());
      const double at[5] = {c.c, c.h, c.o, c.n, c.s};
      for (fint e = 1; e <= 5; ++e) a.ATOMCNT(e, i) = at[e - 1];
      a.MWCOMP(i) = c.mw;
      a.COMPTAB(1, i) = c.cls;
    }
    a.INTRPTR(1) = a.INTPPTR(1) = 1;
    a.PSSRPTR(1) = a.PSSPPTR(1) = 1;
    a.EQLRPTR(1) = a.EQLPPTR(1) = 1;
  }

  kinrx::KinCfg& v() { return host_->v(); }

  // Integrated reaction; returns its number.
  fint rxn(const std::vector<Term>& re, const std::vector<Term>& pr, fint type = 1, fint code = 101) {
    kinrx::KinCfg& a = v();
    const fint n = ++*a.NRXN;
    a.RXNREC(1, n) = type;
    a.RXNREC(2, n) = code;
    file(re, a.INTRPTR, a.INTRIDX, a.INTRCOEF, n);
    file(pr, a.INTPPTR, a.INTPIDX, a.INTPCOEF, n);
    return n;
  }
  // The dynamic-equilibrium and equilibrium-ratio reactions (one each).
  void pss(const std::vector<Term>& re, const std::vector<Term>& pr, fint code) {
    kinrx::KinCfg& a = v();
    *a.NPSS = 1;
    a.PSSREC(1, 1) = 2;
    a.PSSREC(2, 1) = code;
    file(re, a.PSSRPTR, a.PSSRIDX, a.PSSRCOEF, 1);
    file(pr, a.PSSPPTR, a.PSSPIDX, a.PSSPCOEF, 1);
  }
  void eql(const std::vector<Term>& re, const std::vector<Term>& pr) {
    kinrx::KinCfg& a = v();
    *a.NEQL = 1;
    a.EQLREC(1, 1) = 1;
    a.EQLREC(2, 1) = 101;
    file(re, a.EQLRPTR, a.EQLRIDX, a.EQLRCOEF, 1);
    file(pr, a.EQLPPTR, a.EQLPIDX, a.EQLPCOEF, 1);
  }

  // Runs the checks; returns the errors they counted.
  fint check() {
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    std::vector<fint> before(static_cast<std::size_t>(v().KDIMS(1)));
    for (fint i = 1; i <= v().KDIMS(1); ++i) before[i - 1] = v().COMPTAB(1, i);
    fint nerr = 0;
    kinrx::KINRCHK(v(), kinrx::reader(), nerr);
    out = refhost::unit_buffer(kStd);
    err = refhost::unit_buffer(kErr);
    for (fint i = 1; i <= v().KDIMS(1); ++i) EXPECT_EQ(v().COMPTAB(1, i), before[i - 1]) << "component " << i;
    return nerr;
  }

  std::string out, err;

 private:
  static void file(const std::vector<Term>& t, kinrx::Vec<fint>& ptr, kinrx::Vec<fint>& idx, kinrx::Vec<double>& coef,
                   fint n) {
    fint k = ptr(n);
    for (const Term& e : t) {
      idx(k) = e.comp;
      coef(k) = e.coef;
      ++k;
    }
    ptr(n + 1) = k;
  }
  std::unique_ptr<refhost::KinCfgHost> host_;
};

int count_of(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// Methane combustion species with their formula atoms and weights.
const std::vector<Comp> kCombustion = {
    {"CH4", 1, 4, 0, 0, 0, 16.043}, {"O2", 0, 0, 2, 0, 0, 31.999}, {"CO2", 1, 0, 2, 0, 0, 44.010},
    {"H2O", 0, 2, 1, 0, 0, 18.015}, {"H2S", 0, 2, 0, 0, 1, 34.081}, {"SO2", 0, 0, 2, 0, 1, 64.066},
};

TEST(ReactionChecks, BalancedNetworkWritesNothing) {
  Net n(kCombustion);
  n.rxn({{1, 1}, {2, 2}}, {{3, 1}, {4, 2}});
  n.rxn({{5, 2}, {2, 3}}, {{6, 2}, {4, 2}});
  EXPECT_EQ(n.check(), 0);
  EXPECT_EQ(n.out, "");
  EXPECT_EQ(n.err, "");
}

TEST(ReactionChecks, UnbalancedIntegratedReactionShowsDeltas) {
  Net n(kCombustion);
  n.rxn({{1, 1}, {2, 2}}, {{3, 1}, {4, 2}});
  // CH4 + O2 => CO2 + H2O: H 4-2, O 2-3, MW 48.042-62.025.
  n.rxn({{1, 1}, {2, 1}}, {{3, 1}, {4, 1}});
  EXPECT_EQ(n.check(), 0);  // a warning counts nothing
  const std::string head = "     Reaction check ! - Integrated reaction #      2\n";
  EXPECT_EQ(count_of(n.err, head), 1);
  EXPECT_EQ(count_of(n.out, head), 1);
  EXPECT_NE(n.err.find("     +--------------------- WARNING --------------------+\n"), std::string::npos);
  EXPECT_NE(n.err.find("        Delta C =   0.0000000E+00\n"
                       "        Delta H =   2.0000000E+00\n"
                       "        Delta O =  -1.0000000E+00\n"
                       "        Delta N =   0.0000000E+00\n"
                       "        Delta S =   0.0000000E+00\n"
                       "        Delta MW=  -1.3983000E+01\n"),
            std::string::npos)
      << n.err;
  // The deltas go to the second unit only; the first gets the short box.
  EXPECT_EQ(n.out.find("Delta"), std::string::npos);
  EXPECT_NE(n.out.find("        Reaction NOT in atom/MW balance.\n\n     +-----"), std::string::npos);
  // The reaction line follows the box on the second unit, then the rule.
  EXPECT_NE(n.err.find("CH4 + O2 => CO2 + H2O"), std::string::npos) << n.err;
  EXPECT_EQ(count_of(n.err, "     +--------------------------------------------------+\n"), 1);
}

// The tolerances are met at their values and exceeded just above them.
TEST(ReactionChecks, TolerancesAreStrict) {
  struct Case {
    const char* what;
    double reactant_c, reactant_mw, product_mw;
    bool out;
  } const cases[] = {
      {"element delta at 1e-5", 1.0e-5, 1000.0, 1000.0, false},
      {"element delta above 1e-5", 2.0e-5, 1000.0, 1000.0, true},
      {"weight 0.1 per cent off", 0.0, 1000.0, 999.0, false},
      {"weight above 0.1 per cent off", 0.0, 1000.0, 998.9, true},
      // Reactants without weight: the difference itself is tested.
      {"weightless reactants, small difference", 0.0, 0.0, 0.0005, false},
      {"weightless reactants, large difference", 0.0, 0.0, 0.5, true},
  };
  for (const Case& c : cases) {
    Net n({{"A", c.reactant_c, 0, 0, 0, 0, c.reactant_mw}, {"B", 0, 0, 0, 0, 0, c.product_mw}});
    n.rxn({{1, 1}}, {{2, 1}});
    EXPECT_EQ(n.check(), 0) << c.what;
    EXPECT_EQ(n.err.find("NOT in atom/MW balance") != std::string::npos, c.out) << c.what;
  }
}

// A type-411 reaction takes an extended ordinal without a check; the
// group-extended reaction after it fails in groups 2 and 3; the last one
// balances only when its group entries are taken from the right position.
TEST(ReactionChecks, GroupExtendedReactionFailingInTwoGroups) {
  Net n({{"X", 2, 0, 0, 0, 0, 24.0}, {"Y", 1, 0, 0, 0, 0, 12.0}, {"Z", 2, 0, 0, 0, 0, 24.0}});
  kinrx::KinCfg& a = n.v();
  n.rxn({{1, 1}}, {{2, 1}}, 2, 411);  // out of balance, but not checked
  n.rxn({{1, 1}}, {{2, 99}, {3, 99}}, 2, 601);
  n.rxn({{1, 1}}, {{2, 99}, {3, 99}}, 2, 601);
  a.EXTNGR(1) = 1;
  a.EXTNGR(2) = 3;
  a.EXTNGR(3) = 2;
  // Reaction 2: Y in groups 1 (x2), 2, 3; Z in group 3.  Reaction 3: Y in
  // group 1 (x2), Z in group 2.
  const fint ptr[] = {1, 4, 5, 6, 7};
  const fint grp[] = {1, 2, 3, 3, 1, 2};
  const double mul[] = {2, 1, 1, 1, 2, 1};
  for (fint p = 1; p <= 5; ++p) a.EXGPTR(p) = ptr[p - 1];
  for (fint m = 1; m <= 6; ++m) {
    a.EXGIDX(m) = grp[m - 1];
    a.EXGMUL(m) = mul[m - 1];
  }
  EXPECT_EQ(n.check(), 0);
  EXPECT_EQ(count_of(n.err, "Groups that follow are NOT in atom/MW balance."), 1);
  EXPECT_EQ(count_of(n.out, "Groups that follow are NOT in atom/MW balance."), 1);
  EXPECT_EQ(count_of(n.err, "Integrated reaction #      2\n"), 1);
  EXPECT_EQ(count_of(n.err, "Integrated reaction #      3\n"), 0);
  EXPECT_EQ(count_of(n.err, "reaction #      1\n"), 0);
  EXPECT_EQ(n.err.find("  1 .. ("), std::string::npos) << n.err;
  const auto g2 = n.err.find("  2 .. ( Y )");
  const auto g3 = n.err.find("  3 .. ( Y + Z )");
  ASSERT_NE(g2, std::string::npos) << n.err;
  ASSERT_NE(g3, std::string::npos) << n.err;
  EXPECT_LT(g2, g3);
  // One closing rule on the second unit, after the last group line.
  EXPECT_EQ(count_of(n.err, "+--------------------------------------------------+"), 1);
  EXPECT_GT(n.err.rfind("+--------------------------------------------------+"), g3);
  // A second call starts its ordinal and position afresh.
  const std::string first = n.err;
  EXPECT_EQ(n.check(), 0);
  EXPECT_EQ(n.err, first);
}

TEST(ReactionChecks, DynamicEquilibriumAndEquilibriumRatioTolerances) {
  struct Case {
    fint code;
    double delta;
    bool out;
  } const cases[] = {
      {201, 1.0e-6, false}, {201, 2.0e-6, true}, {101, 1.0e-6, true}, {101, 0.0, false},
  };
  for (const Case& c : cases) {
    Net n({{"A", c.delta, 0, 0, 0, 0, 12.0}, {"B", 0, 0, 0, 0, 0, 12.0}});
    n.pss({{1, 1}}, {{2, 1}}, c.code);
    EXPECT_EQ(n.check(), 0);
    EXPECT_EQ(count_of(n.err, "Reaction check ! - Dynamic Eq reaction #      1\n"), c.out ? 1 : 0) << c.code;
    EXPECT_EQ(count_of(n.out, "Reaction NOT in atom/MW balance."), c.out ? 1 : 0) << c.code;
  }
  // Equilibrium-ratio reactions use the integrated tolerance, also after
  // a dynamic-equilibrium reaction.
  for (const double delta : {1.0e-5, 3.0e-5}) {
    Net n({{"A", delta, 0, 0, 0, 0, 12.0}, {"B", 0, 0, 0, 0, 0, 12.0}, {"C", 1, 0, 0, 0, 0, 12.0}});
    n.pss({{3, 1}}, {{3, 1}}, 101);
    n.eql({{1, 1}}, {{2, 1}});
    EXPECT_EQ(n.check(), 0);
    EXPECT_EQ(count_of(n.err, "Reaction check ! - Equilibrium reaction #      1\n"), delta > 2e-5 ? 1 : 0);
  }
}

// Free-radical rules under dynamic equilibrium.  Components: M ordinary,
// R1, R2, R3 free radicals, R1 the scaling radical.
TEST(ReactionChecks, FreeRadicalRules) {
  const std::vector<Comp> comps = {
      {"M", 0, 0, 0, 0, 0, 1}, {"R1", 1, 0, 0, 0, 0, 1, 2}, {"R2", 1, 0, 0, 0, 0, 1, 2}, {"R3", 1, 0, 0, 0, 0, 1, 2}};
  struct Case {
    const char* what;
    std::vector<Term> eql_r, eql_p, pss_r, pss_p;
    fint npss_radicals;  // KDIMS(5)
    bool dyneq;
    int eql_net, not_in_eql, count_err, pss_net;
  } const cases[] = {
      {"rules met", {{3, 1}, {1, 1}}, {{4, 1}, {1, 1}}, {{2, 1}}, {{3, 1}}, 2, true, 0, 0, 0, 0},
      {"rules off without dynamic equilibrium", {{2, 1}}, {{1, 1}}, {{2, 1}}, {{1, 1}}, 5, false, 0, 0, 0, 0},
      // R2 twice among the products counts once: no net change.
      {"radical counted at its first appearance", {{4, 1}}, {{3, 1}, {3, 1}}, {{1, 1}}, {{1, 1}}, 2, true, 0, 0, 0, 0},
      // The scaling radical counts every time; R2 and R3 appear nowhere.
      {"scaling radical counted every time", {{2, 1}}, {{2, 1}, {2, 1}}, {{1, 1}}, {{1, 1}}, 2, true, 1, 2, 0, 0},
      {"count of equilibrium reactions", {{3, 1}}, {{4, 1}}, {{1, 1}}, {{1, 1}}, 3, true, 0, 0, 1, 0},
      {"net change in the dynamic-equilibrium reaction", {{3, 1}}, {{4, 1}}, {{3, 1}}, {{1, 1}}, 2, true, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Net n(comps);
    kinrx::KinCfg& a = n.v();
    a.KINOPT(2) = c.dyneq ? 22 : 20;
    a.KINOPT(3) = 2;
    a.KDIMS(5) = c.npss_radicals;
    n.eql(c.eql_r, c.eql_p);
    n.pss(c.pss_r, c.pss_p, 101);
    const fint nerr = n.check();
    EXPECT_EQ(nerr, c.eql_net + c.not_in_eql + c.count_err + c.pss_net) << c.what;
    EXPECT_EQ(count_of(n.err, "Equilibrium reaction #      1\n       has a net change in number of free radicals."),
              c.eql_net)
        << c.what;
    EXPECT_EQ(count_of(n.err, "DOES NOT appear in an equilibrium reaction."), c.not_in_eql) << c.what;
    EXPECT_EQ(count_of(n.out, "DOES NOT appear in an equilibrium reaction."), c.not_in_eql) << c.what;
    EXPECT_EQ(count_of(n.err, "must equal the number of pseudo steady state"), c.count_err) << c.what;
    EXPECT_EQ(count_of(n.err, "Dynamic Eq reaction #      1\n       has a net change in number of free radicals."),
              c.pss_net)
        << c.what;
  }
}

TEST(ReactionChecks, RadicalBoxTexts) {
  Net n({{"M", 0, 0, 0, 0, 0, 1}, {"R1", 1, 0, 0, 0, 0, 1, 2}, {"R2", 1, 0, 0, 0, 0, 1, 2}});
  kinrx::KinCfg& a = n.v();
  a.KINOPT(2) = 22;
  a.KINOPT(3) = 2;
  a.KDIMS(5) = 4;
  EXPECT_EQ(n.check(), 2);
  const std::string b6 =
      "\n     +---------------------- ERROR ---------------------+\n\n"
      "       Reading \"CHK\" configuration file.\n\n"
      "       Number of \"equilibrium\" reactions specified,  0\n"
      "       must equal the number of pseudo steady state\n"
      "       free radicals minus 1 =   3\n\n"
      "     +--------------------------------------------------+\n";
  const std::string b5 =
      "\n     +---------------------- ERROR ---------------------+\n\n"
      "       Reading \"CHK\" configuration file.\n\n"
      "       Reaction check ! \n"
      "       Dynamic equilibrium free radical - \"R2\"\n"
      "       DOES NOT appear in an equilibrium reaction.\n\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(n.err, b6 + b5);
  EXPECT_EQ(n.out, b6 + b5);
}

}  // namespace

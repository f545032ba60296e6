// Reaction mechanism blocks and mechanism files: statements to store
// contents, the ends of a block, the component statement of a mechanism
// file, and the capacity of every store and list at its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/mechfile.h"
#include "config/reader.h"
#include "config/rxn_harness.h"
#include "support/cfgpass.h"

using namespace kinrx;
using rxn_test::count_of;
using rxn_test::first_box;
using rxn_test::Harness;

namespace {

// A component's index is its position here counted from 1, and the enum below repeats that order.
// Change both together, or the expected index lists no longer match.
const std::vector<std::string> kComps = {"CH4", "H2O", "CO", "H2", "CO2", "C2H6", "C3H8"};
enum : fint { CH4 = 1, H2O, CO, H2, CO2, C2H6, C3H8 };

using V = std::vector<fint>;
using D = std::vector<double>;

// Reactants and products of integrated reaction n.
V reactants(KinCfg& a, fint n) {
  // The entries of reaction n run from INTRPTR(n) up to, but not including, INTRPTR(n + 1), so the
  // pointer list needs one entry more than there are reactions. The three helpers below walk their
  // lists the same way.
  V v;
  for (fint k = a.INTRPTR(n); k < a.INTRPTR(n + 1); ++k) v.push_back(a.INTRIDX(k));
  return v;
}
D rcoefs(KinCfg& a, fint n) {
  D v;
  for (fint k = a.INTRPTR(n); k < a.INTRPTR(n + 1); ++k) v.push_back(a.INTRCOEF(k));
  return v;
}
V products(KinCfg& a, fint n) {
  V v;
  for (fint k = a.INTPPTR(n); k < a.INTPPTR(n + 1); ++k) v.push_back(a.INTPIDX(k));
  return v;
}
D pcoefs(KinCfg& a, fint n) {
  D v;
  for (fint k = a.INTPPTR(n); k < a.INTPPTR(n + 1); ++k) v.push_back(a.INTPCOEF(k));
  return v;
}

// The order lists are the reactant lists, and the index slot after the
// last entry holds the closing 0.
void expect_orders_and_closing_zero(KinCfg& a) {
  // The pointers are compared up to n + 1 because that last one marks the end of the final
  // reaction. For a single reaction with one reactant INTRPTR(2) is 2, so len is 1 and the closing
  // 0 sits in slot 2.
  const fint n = *a.NRXN;
  for (fint k = 1; k <= n + 1; ++k) EXPECT_EQ(a.ORDPTR(k), a.INTRPTR(k)) << k;
  const fint len = a.INTRPTR(n + 1) - 1;
  for (fint k = 1; k <= len; ++k) {
    EXPECT_EQ(a.ORDIDX(k), a.INTRIDX(k)) << k;
    EXPECT_EQ(a.ORDEXP(k), a.INTRCOEF(k)) << k;
  }
  EXPECT_EQ(a.INTRIDX(len + 1), 0);
  EXPECT_EQ(a.INTPIDX(a.INTPPTR(n + 1)), 0);
}

// The second harness argument decides how a reversible reaction is stored. With true it stays one
// record with RXNREC(5) set to 1, with false it becomes a forward and a reverse record. NRXDIR is
// 2 either way.
TEST(RxnMech, ReversibleReactions) {
  {
    Harness h(kComps, true);
    ASSERT_EQ(h.block("CH4 <=> CO\nEND\n"), 0) << h.out();
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NRXN, 1);
    EXPECT_EQ(*a.NRXDIR, 2);
    EXPECT_EQ(a.RXNREC(5, 1), 1);
    EXPECT_EQ(Harness::name(a.RXNNAM, 1), "RXN1");
    expect_orders_and_closing_zero(a);
  }
  {
    Harness h(kComps, false);
    ASSERT_EQ(h.block("CH4 <=> 2*CO : REVO\nEND\n"), 0) << h.out();
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NRXN, 2);
    EXPECT_EQ(*a.NRXDIR, 2);
    EXPECT_EQ(Harness::name(a.RXNNAM, 1), "F-RXN1");
    EXPECT_EQ(Harness::name(a.RXNNAM, 2), "R-RXN1");
    EXPECT_EQ(reactants(a, 1), V{CH4});
    EXPECT_EQ(products(a, 1), V{CO});
    // The reverse half swaps the two sides and takes the coefficients along: CH4 <=> 2*CO is also
    // filed as 2 CO going to CH4, so its reactant coefficient is 2.
    EXPECT_EQ(reactants(a, 2), V{CO});
    EXPECT_EQ(rcoefs(a, 2), D{2});
    EXPECT_EQ(products(a, 2), V{CH4});
    for (fint n = 1; n <= 2; ++n) {
      EXPECT_EQ(a.RXNREC(5, n), 0);
      EXPECT_EQ(a.RXNREC(15, n), 1);  // "REVO" needs a reaction stored as reversible
      EXPECT_EQ(a.RXNREC(8, n), n);
    }
    expect_orders_and_closing_zero(a);
  }
  {
    // Names of 11 and 12 characters lose their last characters.
    Harness h(kComps, false);
    // A stored name here has 12 characters and the "F-" or "R-" prefix takes two, which leaves ten
    // for the user's name. Both names are therefore cut to ABCDEFGHIJ and reactions 1 and 3 end up
    // with the same stored name.
    ASSERT_EQ(h.block("ABCDEFGHIJK : CH4 <=> CO\nABCDEFGHIJKL : CO <=> CO2\nEND\n"), 0) << h.out();
    EXPECT_EQ(Harness::name(h.v().RXNNAM, 1), "F-ABCDEFGHIJ");
    EXPECT_EQ(Harness::name(h.v().RXNNAM, 2), "R-ABCDEFGHIJ");
    EXPECT_EQ(Harness::name(h.v().RXNNAM, 3), "F-ABCDEFGHIJ");
    EXPECT_EQ(*h.v().NRXDIR, 4);
  }
}

// The statements give no coefficients; the stored ones come from the atom balance of the
// hydrocarbon. CH4 needs 1 water and gives 1 CO and 1 + 4/2 = 3 H2; C3H8 needs 3 water and gives 3
// CO and 3 + 8/2 = 7 H2.
TEST(RxnMech, SteamReforming) {
  Harness h(kComps);
  ASSERT_EQ(h.block("CH4 + H2O => CO + H2 : STMR\nC3H8 + H2O => H2 + CO : STMR\n"
                    "CH4 + H2O => CO + H2 : STMR : USER2\nEND\n"),
            0)
      << h.out();
  KinCfg& a = h.v();
  ASSERT_EQ(*a.NRXN, 3);
  EXPECT_EQ(rcoefs(a, 1), (D{1, 1}));
  EXPECT_EQ(pcoefs(a, 1), (D{1, 3}));
  EXPECT_EQ(rcoefs(a, 2), (D{1, 3}));
  // Products keep the order in which they were written, so the 7 for H2 comes before the 3 for CO
  // in the next check.
  EXPECT_EQ(products(a, 2), (V{H2, CO}));
  EXPECT_EQ(pcoefs(a, 2), (D{7, 3}));
  EXPECT_EQ(a.RXNREC(1, 1), 4);
  EXPECT_EQ(a.RXNREC(2, 1), 201);
  EXPECT_EQ(a.RXNREC(2, 3), 101);  // user kinetics keep their code
  expect_orders_and_closing_zero(a);
  // Slots 1 and 2 belong to the first reaction, so slot 4 is the water of the C3H8 reaction. Its
  // order follows the balanced coefficient 3, not the 1 implied by the statement.
  EXPECT_EQ(a.ORDEXP(4), 3.0);
}

TEST(RxnMech, SteamReformingFailuresAreCountedAndTheBlockGoesOn) {
  Harness h(kComps);
  // Water not second, and CO2 instead of CO: two failed tests, two boxes.
  EXPECT_EQ(h.block("H2O + CH4 => CO2 + H2 : STMR\nCH4 => CO\nEND\n"), 2);
  // A reaction that fails the steam reforming tests still takes its place in the store, so both
  // statements are counted here.
  EXPECT_EQ(*h.v().NRXN, 2);
  EXPECT_EQ(count_of(h.out(), "  Steam reforming reaction on line      1"), 2);
  EXPECT_EQ(first_box(h.out()),
            (std::vector<std::string>{"  Steam reforming reaction on line      1", "  of mechanism data set - \"MYSLOT\"",
                                      "  MUST meet the following criteria:", "   - 2 reactants and 2 products",
                                      "   - Water as second reactant", "   - CO and H2 as products"}));
}

TEST(RxnMech, ExtendedReactionsAndGroups) {
  Harness h(kComps);
  ASSERT_EQ(h.block("C2H6 => (CO + H2) + (CO + CO2) : EXTG\nCH4 + H2O => CO + H2 : EXT1\n"
                    "C3H8 => 2*CO + (CO) : EXTG\nEND\n"),
            0)
      << h.out();
  KinCfg& a = h.v();
  EXPECT_EQ(*a.NEXT, 3);
  EXPECT_EQ((V{a.EXTRXN(1), a.EXTRXN(2), a.EXTRXN(3)}), (V{1, 2, 3}));
  EXPECT_EQ((V{a.EXTNGR(1), a.EXTNGR(2), a.EXTNGR(3)}), (V{2, 0, 2}));
  // Grouped reactions add one coefficient per distinct product, while the EXT1 reaction adds one
  // per reactant and product. That gives 3 for CO, H2 and CO2, then 2 + 2, then 1 for the lone CO.
  EXPECT_EQ(*a.NEXTCF, 3 + 4 + 1);
  EXPECT_EQ(*a.NEXGRP, 4);
  // One pointer for each distinct product of the grouped reactions, 3 + 1, plus the closing one.
  EXPECT_EQ(*a.NEXGPT, 5);
  EXPECT_EQ(products(a, 1), (V{CO, H2, CO2}));
  // The pointers go by product, not by group. CO of the first reaction owns entries 1 and 2
  // because it is in groups 1 and 2; H2 owns entry 3 (group 1) and CO2 entry 4 (group 2). CO of
  // the third reaction owns entries 5 and 6, with multipliers 2 and 1 from 2*CO and (CO).
  EXPECT_EQ(std::vector<fint>(a.EXGPTR.p, a.EXGPTR.p + 5), (V{1, 3, 4, 5, 7}));
  EXPECT_EQ(std::vector<fint>(a.EXGIDX.p, a.EXGIDX.p + 6), (V{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(std::vector<double>(a.EXGMUL.p, a.EXGMUL.p + 6), (D{1, 1, 1, 1, 2, 1}));
  EXPECT_EQ(a.RXNREC(2, 1), 601);
  EXPECT_EQ(a.RXNREC(2, 2), 411);
}

TEST(RxnMech, EachKindGoesToItsStores) {
  {
    Harness h(kComps);
    ASSERT_EQ(h.block("CH4 => CO\nCO2 <=> CO : EQUI\nEND\n"), 0) << h.out();
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NRXN, 1);
    EXPECT_EQ(*a.NEQL, 1);
    EXPECT_EQ(*a.NRXDIR, 1);  // equilibrium-ratio reactions count no direction
    EXPECT_EQ(std::vector<fint>(a.EQLREC.p, a.EQLREC.p + 5), (V{3, 3, 0, 0, 1}));
    EXPECT_EQ(a.EQLRIDX(1), CO2);
    EXPECT_EQ(a.EQLRIDX(2), 0);
    EXPECT_EQ(a.EQLPIDX(1), CO);
    // The default name counts statements in the block, not places in the store: this is the first
    // equilibrium entry but the second reaction.
    EXPECT_EQ(Harness::name(a.EQLNAM, 1), "RXN2");
  }
  {
    // Dynamic equilibrium: filed among the integrated reactions (as an
    // extended one), then refused by the dynamic-equilibrium store.
    Harness h(kComps);
    // The fill pattern makes untouched storage recognizable. It also overwrites what the harness
    // had set up, so the units, counters and components must be set again before the block is
    // read.
    h.host().fill(0x11);
    KinCfg& a = h.v();
    *a.LUSTD = rxn_test::kStd;
    *a.LUERR = rxn_test::kErr;
    *a.NRXDIR = *a.NRXN = *a.NEXT = *a.NEXTCF = *a.NEXGRP = *a.NPSS = *a.NEQL = 0;
    h.set_components(kComps);
    a.KINOPT(1) = 1;
    EXPECT_EQ(h.block("CH4 => CO : DYNE\nCO => CH4\nEND\n"), 1);
    EXPECT_EQ(*a.NRXN, 1);
    EXPECT_EQ(*a.NPSS, 0);
    EXPECT_EQ(*a.NEXT, 1);
    EXPECT_EQ(a.RXNREC(1, 1), 2);
    // The slot still holds the fill pattern, which shows that nothing was written to it before the
    // refusal.
    EXPECT_EQ(a.RXNREC(8, 1), 0x1111111111111111);
    const auto box = first_box(h.out());
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box[0], "  Exceeded maximum number of Dynamic Eq   reaction");
    EXPECT_EQ(h.next_line(), "CO => CH4");  // the block ended
    std::string which;
    EXPECT_TRUE(h.host().guards_intact(&which)) << which;
  }
}

// Column 0 of USRCLS holds the total over the classes, here 2 + 1 = 3. USER without a number
// counts as class 1, and the plain CH4 => H2 is not counted.
TEST(RxnMech, UserClassesAreCounted) {
  Harness h(kComps);
  ASSERT_EQ(h.block("CH4 => CO : USER3\nCO => CH4 : USER3\nCO2 => CO : USER\nCH4 => H2\nEND\n"), 0) << h.out();
  KinCfg& a = h.v();
  EXPECT_EQ(a.USRCLS(1, 3), 2);
  EXPECT_EQ(a.USRCLS(1, 1), 1);
  EXPECT_EQ(a.USRCLS(1, 0), 3);
  EXPECT_EQ(a.RXNREC(3, 1), 3);
  EXPECT_EQ(a.RXNREC(24, 1), 242);
  EXPECT_EQ(a.RXNREC(24, 4), 241);
}

TEST(RxnMech, BlockEnds) {
  {
    // A statement without operators ends the block silently and is consumed.
    Harness h(kComps);
    EXPECT_EQ(h.block("CH4 => CO\n! comment\nEND\nNEXT STATEMENT = 1\n"), 0);
    EXPECT_TRUE(h.out().empty()) << h.out();
    EXPECT_FALSE(h.eof);
    EXPECT_EQ(h.line, 3);
    EXPECT_EQ(h.next_line(), "NEXT STATEMENT = 1");
  }
  {
    // A new REACTION MECHANISM statement ends the block as quietly as END does.
    Harness h(kComps);
    EXPECT_EQ(h.block("CH4 => CO\nREACTION MECHANISM\n"), 0);
    EXPECT_TRUE(h.out().empty()) << h.out();
  }
  {
    Harness h(kComps);
    EXPECT_EQ(h.block("CH4 => CO\nreaction components = CH4\n"), 1);
    EXPECT_EQ(first_box(h.out()), (std::vector<std::string>{"  Unrecognized statement on line      2",
                                                            "  of mechanism data set - \"MYSLOT\"."}));
    // The box goes to both the standard and the error unit, with the same text on each.
    EXPECT_EQ(h.out(), h.err());
    EXPECT_NE(h.out().find("  Reading \"T.cfg\" configuration file."), std::string::npos);
  }
  {
    Harness h(kComps);
    EXPECT_EQ(h.block("END\n"), 1);
    EXPECT_EQ(first_box(h.out()), std::vector<std::string>{"  No reactions found in reaction mechanism."});
  }
  {
    // A parse error ends the block: the following lines are not read.
    Harness h(kComps);
    EXPECT_EQ(h.block("CH4 => CO\nCH4 => FOO\nCO => CH4\nEND\n"), 1);
    // Reactions filed before the error stay, and the lists must still get their closing 0, as the
    // last check of this case confirms.
    EXPECT_EQ(*h.v().NRXN, 1);
    EXPECT_EQ(h.next_line(), "CO => CH4");
    expect_orders_and_closing_zero(h.v());
  }
  {
    // Two boxes of one statement count twice.
    Harness h(kComps);
    EXPECT_EQ(h.block("CH4 => CO : XXXX : YYYY\n"), 2);
  }
  {
    // The end of the file ends the block and the caller sees it.
    Harness h(kComps);
    // The trailing & joins the last two lines into one statement, so the second reaction has the
    // products H2 and H2O.
    EXPECT_EQ(h.block("CH4 => CO\nCO => H2 &\n  + H2O\n"), 0);
    EXPECT_TRUE(h.eof);
    EXPECT_EQ(*h.v().NRXN, 2);
    EXPECT_EQ(products(h.v(), 2), (V{H2, H2O}));
    EXPECT_TRUE(h.out().empty()) << h.out();
  }
  {
    Harness h(kComps);
    EXPECT_EQ(h.block(""), 1);
    EXPECT_TRUE(h.eof);
    EXPECT_EQ(first_box(h.out()), std::vector<std::string>{"  No reactions found in reaction mechanism."});
  }
}

TEST(RxnMech, SecondBlockIsRefused) {
  Harness h(kComps);
  ASSERT_EQ(h.block("CH4 => CO\nEND\n"), 0);
  // Only the input changes; the stores keep the first mechanism, which is what makes this block
  // the second one.
  h.open("CO => CH4\nEND\n", "second.txt");
  EXPECT_EQ(h.read_block(), 1);
  EXPECT_EQ(*h.v().NRXN, 1);
  EXPECT_EQ(reactants(h.v(), 1), V{CH4});
  const auto box = first_box(h.out());
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(box[0], "  Second reaction mechanism block on line      0");
  // The refusal comes before any line of the new block is read, so its first reaction is still
  // waiting.
  EXPECT_EQ(h.next_line(), "CO => CH4");
}

std::string repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

TEST(RxnMech, Limits) {
  {
    Harness h(kComps);
    // The message names the reaction that did not fit, 901, while the counters stay at the limit.
    EXPECT_EQ(h.block(repeat("CH4 => CO\n", 901) + "END\n"), 1);
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NRXN, MAX_INT_RXN);
    EXPECT_EQ(*a.NRXDIR, MAX_INT_RXN);
    EXPECT_EQ(first_box(h.out()).at(1), "  Current reaction number is -    901");
    expect_orders_and_closing_zero(a);
    std::string which;
    EXPECT_TRUE(h.host().guards_intact(&which)) << which;
  }
  {
    // The reverse half of a split 900th reaction has no room.
    Harness h(kComps, false);
    // The 899 reactions and the two halves would need 901 places. The forward half takes place 900
    // and is kept, and the missing reverse half adds nothing to NRXDIR.
    EXPECT_EQ(h.block(repeat("CH4 => CO\n", 899) + "CH4 <=> CO2\nEND\n"), 1);
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NRXN, MAX_INT_RXN);
    EXPECT_EQ(Harness::name(a.RXNNAM, 900), "F-RXN900");
    EXPECT_EQ(*a.NRXDIR, 900);
    expect_orders_and_closing_zero(a);
    std::string which;
    EXPECT_TRUE(h.host().guards_intact(&which)) << which;
  }
  {
    Harness h(kComps);
    // The harness setup has room for one equilibrium reaction, so the second EQUI statement is
    // refused and NEQL stays at 1.
    EXPECT_EQ(h.block("CH4 => CO\nCO => CH4 : EQUI\nCO2 => CO : EQUI\nEND\n"), 1);
    EXPECT_EQ(*h.v().NEQL, 1);
    EXPECT_EQ(first_box(h.out()).at(0), "  Exceeded maximum number of Equilibrium  reactions");
    std::string which;
    EXPECT_TRUE(h.host().guards_intact(&which)) << which;
  }
  {
    Harness h(kComps);
    EXPECT_EQ(h.block(repeat("CH4 => CO : EXT1\n", 201) + "END\n"), 1);
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NEXT, MAX_EXT_RXN);
    EXPECT_EQ(*a.NRXN, 201);  // the reaction itself is still filed
    // Each of the 200 accepted reactions adds one reactant and one product coefficient.
    EXPECT_EQ(*a.NEXTCF, 400);
    EXPECT_EQ(first_box(h.out()),
              (std::vector<std::string>{"  Exceeded maximum number of Extended 1   reactions",
                                        "  Current reaction number is -    201",
                                        "  Current extended reaction number is -    201",
                                        "  Maximum number reaction slots is -    200",
                                        "  Resize \"maxkin\" and recompile/link."}));
    std::string which;
    EXPECT_TRUE(h.host().guards_intact(&which)) << which;
  }
  {
    // Reactant slots: 599 reactions of five reactants and one of four fill
    // the 3000 slots; the next reaction with a reactant is refused.
    Harness h(kComps);
    const std::string five = "CH4 + H2O + CO + H2 + CO2 => C2H6\n";
    // 599 * 5 + 4 = 2999 reactants, and the closing 0 takes slot 3000. One more reactant would
    // move the closing 0 to slot 3001, the number in the message.
    EXPECT_EQ(h.block(repeat(five, 599) + "CH4 + H2O + CO + H2 => C2H6\nC3H8 => CO\nEND\n"), 1);
    KinCfg& a = h.v();
    EXPECT_EQ(*a.NRXN, 600);
    EXPECT_EQ(a.INTRIDX(3000), 0);
    EXPECT_EQ(first_box(h.out()).at(3), "  Current reactant slot is -   3001");
    expect_orders_and_closing_zero(a);
    std::string which;
    EXPECT_TRUE(h.host().guards_intact(&which)) << which;
  }
}

// ---- mechanism files --------------------------------------------------------

struct Mch : Harness {
  // No components are preset, because the mechanism file is expected to name them itself; a case
  // that wants the conflict sets them before calling read.
  Mch() : Harness(std::vector<std::string>{}) {}
  fint read(const std::string& text) {
    open(text, "mech.mch");
    MechSource src;
    src.unit = rxn_test::kUnit;
    src.file = "mech.mch";
    src.slot = "MECH";
    // The reader counts lines through this pointer, so a test can look at the harness's own line
    // after the call.
    src.line = &line;
    return MCHREAD(v(), reader(), src);
  }
};

TEST(MchRead, ComponentStatementAndBlock) {
  Mch m;
  EXPECT_EQ(m.read("TITLE\nMODEL TYPE = X\nREACTION COMPONENTS = *CH3, +N2, Methane,\n   H2O, CO, H2\n"
                   "REACTION MECHANISM\nCH4 + H2O => CO + 3*H2\nCH3 + H2 => CH4\nEND\n"),
            0)
      << m.out();
  KinCfg& a = m.v();
  ASSERT_EQ(a.KDIMS(1), 6);
  EXPECT_EQ(a.KDIMS(6), 4);
  EXPECT_EQ(m.line, 8);
  // Marks are stripped and aliases resolved, so Methane is stored as CH4, while the order of the
  // statement is kept.
  const std::vector<std::string> names = {"CH3", "N2", "CH4", "H2O", "CO", "H2"};
  for (fint i = 1; i <= 6; ++i) EXPECT_EQ(Harness::name(a.COMPNAM, i), names[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ((V{a.COMPTAB(1, 1), a.COMPTAB(8, 1)}), (V{2, 0}));
  EXPECT_EQ((V{a.COMPTAB(1, 2), a.COMPTAB(8, 2)}), (V{1, 0}));
  EXPECT_EQ((V{a.COMPTAB(1, 3), a.COMPTAB(8, 3)}), (V{1, 1}));
  // The first two components carry a mark and are left out of the plain list, so plain entry k is
  // component k + 2.
  for (fint k = 1; k <= 4; ++k) EXPECT_EQ(a.PLAINIDS(k), a.KCOMPID(k + 2));
  EXPECT_EQ(a.SPCPOS(1), 4);
  EXPECT_EQ(a.ATOMCNT(2, 1), 3.0);  // hydrogen atoms of the methyl radical
  EXPECT_EQ(*a.NRXN, 2);
  // Indices follow this file's component list, not the enum at the top: CH3 is 1 and H2 is 6.
  EXPECT_EQ(reactants(a, 2), (V{1, 6}));
}

TEST(MchRead, ComponentErrors) {
  {
    Mch m;
    // Duplicates are found after aliases are resolved, so METHANE in third place clashes with CH4
    // in first.
    EXPECT_EQ(m.read("REACTION COMPONENTS = CH4, H2O, METHANE\n"), 1);
    EXPECT_EQ(first_box(m.out()), (std::vector<std::string>{"  Component \"CH4\" specified more than once ",
                                                            "  as components  1 and  3."}));
    EXPECT_NE(m.out().find("  Reading \"mech.mch\" configuration file."), std::string::npos);
  }
  {
    Mch m;
    EXPECT_NE(m.read("REACTION COMPONENTS = CH4, FOO, CH4\n"), 0);
    EXPECT_EQ(first_box(m.out()),
              (std::vector<std::string>{"  Invalid component name \"FOO\" specified.",
                                        "  Check the QVM property file for valid components ", "  and correct spellings."}));
    EXPECT_EQ(count_of(m.out(), "specified more than once"), 0);  // no duplicate search after an error
  }
  {
    // Components already named by the configuration file.
    Mch m;
    m.set_components({"CH4"});
    EXPECT_EQ(m.read("REACTION COMPONENTS = CH4, H2O\nREACTION MECHANISM\nCH4 => CH4\nEND\n"), 1);
    EXPECT_EQ(m.out().find("  Reading \"mech.mch\" mechanism file.\n     "
                           "  Reactor Components Already Specified in \"T\" configuration file."),
              m.out().find("  Reading"))
        << m.out();
    // The comparison above would also hold if neither text were found, so the presence of the
    // message is checked separately.
    EXPECT_NE(m.out().find("Already Specified"), std::string::npos);
    // Reading stops at the component statement, so the block is never reached.
    EXPECT_EQ(m.next_line(), "REACTION MECHANISM");
  }
}

TEST(MchRead, OtherStatementsAndErrors) {
  {
    // A statement nobody takes is counted and the file goes on.
    Mch m;
    EXPECT_EQ(m.read("REACTION COMPONENTS = CH4, CO\nFOO BAR = 1\nREACTION MECHANISM\nCH4 => CO\nEND\n"), 1);
    EXPECT_EQ(first_box(m.out()), (std::vector<std::string>{"  Invalid keywords identified on line      2",
                                                            "  in field \"FOO BAR = 1\""}));
    EXPECT_NE(m.out().find("  Reading \"mech.mch\" mechanism file."), std::string::npos);
    EXPECT_EQ(*m.v().NRXN, 1);
  }
  {
    // An error in the block leaves the file at once.
    Mch m;
    // CO2 is not among the two components, so the reaction fails to parse. Neither END nor the bad
    // statement after it is read, which keeps the count at 1.
    EXPECT_EQ(m.read("REACTION COMPONENTS = CH4, CO\nREACTION MECHANISM\nCH4 => CO2\nEND\nFOO BAR = 1\n"), 1);
    EXPECT_EQ(count_of(m.out(), "Invalid keywords"), 0);
    EXPECT_EQ(m.next_line(), "END");
  }
  {
    // A block that runs to the end of the file.
    Mch m;
    EXPECT_EQ(m.read("REACTION COMPONENTS = CH4, CO\nREACTION MECHANISM\nCH4 => CO\n"), 0) << m.out();
    EXPECT_EQ(*m.v().NRXN, 1);
  }
}

// ---- the configuration file's reaction mechanism statement -----------------

TEST(ReactionMechanismStatement, ReadsTheBlockOfTheConfigurationFile) {
  Harness h(kComps);
  h.open("CH4 => CO\nEND\nNEXT = 1\n");
  Stmt st;
  st.unit = rxn_test::kUnit;
  fassign(st.file, sizeof st.file, "T.cfg");
  st.line = 0;
  Reader& r = reader();
  EXPECT_EQ(stmt::reaction_mechanism(h.v(), r, st), Next::Read);
  EXPECT_EQ(*h.v().NERR, 0);
  EXPECT_EQ(r.marker, -1);
  // The statement moves the caller's line count past the block, so later messages can give the
  // right line.
  EXPECT_EQ(st.line, 2);
  EXPECT_EQ(*h.v().NRXN, 1);

  // A second block: refused, one error, the reader stops.
  h.open("CO => CH4\nEND\n", "again.txt");
  st.line = 0;
  EXPECT_EQ(stmt::reaction_mechanism(h.v(), r, st), Next::StopReading);
  EXPECT_EQ(*h.v().NERR, 1);
}

TEST(ReactionMechanismStatement, EndOfFileAndNoSlot) {
  {
    Harness h(kComps);
    h.open("CH4 => CO\n");
    Stmt st;
    st.unit = rxn_test::kUnit;
    fassign(st.file, sizeof st.file, "T.cfg");
    // Running out of input stops the reading but is not an error: NERR stays 0 and the reaction is
    // kept.
    EXPECT_EQ(stmt::reaction_mechanism(h.v(), reader(), st), Next::StopReading);
    EXPECT_EQ(*h.v().NERR, 0);
    EXPECT_EQ(*h.v().NRXN, 1);
  }
  {
    Harness h(kComps);
    *h.v().IMECH = 0;
    h.open("CH4 => CO\nEND\n");
    Stmt st;
    st.unit = rxn_test::kUnit;
    // Without a mechanism slot the statement is refused before any reaction is filed, so NRXN
    // stays 0 although the block itself is valid.
    EXPECT_EQ(stmt::reaction_mechanism(h.v(), reader(), st), Next::StopReading);
    EXPECT_EQ(*h.v().NERR, 1);
    EXPECT_EQ(*h.v().NRXN, 0);
    const std::string e = h.err();
    EXPECT_NE(e.find("  Reading \"T\" configuration file.\n       insufficient mechanism data slots.\n"
                     "       Increase MAX_MECH parameter to  2\n"),
              std::string::npos)
        << e;
  }
}

TEST(ReactionMechanismStatement, ThroughTheConfigurationPass) {
  kinrx_test::CfgPass p;
  p.cfg("TITLE\nREACTION MECHANISM\nEND\n");
  // The empty block must be counted once on its way through the whole pass, matching the single
  // box checked below.
  EXPECT_EQ(p.run(), 1);
  EXPECT_EQ(count_of(p.out(), "  No reactions found in reaction mechanism."), 1);
}

}  // namespace

// The reaction store: record words, pointer and index lists with their
// closing 0, the capacity of every store, and the product-group lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/rxn_harness.h"
#include "config/rxnstore.h"

using namespace kinrx;
using rxn_test::first_box;
using rxn_test::Harness;

namespace {

// Equals eight bytes of 0x5a, the value that Store fills in, so a word still holding it was never
// written. That tells an untouched word apart from one set to 0.
constexpr fint kPattern = 0x5a5a5a5a5a5a5a5a;  // what the host array holds before

// A harness whose host arrays hold a known pattern, with only the units, the counts and the first
// pointers set to real values.
struct Store : Harness {
  Store() {
    // This also overwrites the unit numbers and counts set by the Harness constructor, so they
    // have to be assigned again after it. The message buffers attached there remain in use.
    host().fill(0x5a);
    KinCfg& a = v();
    *a.LUSTD = rxn_test::kStd;
    *a.LUERR = rxn_test::kErr;
    *a.NRXN = *a.NPSS = *a.NEQL = *a.NEXT = *a.NEXGRP = 0;
    // The lists count from 1, so an empty store has its first pointer at 1; left at the pattern,
    // it would not be a valid start position.
    a.INTRPTR(1) = a.INTPPTR(1) = a.PSSRPTR(1) = a.PSSPPTR(1) = a.EQLRPTR(1) = a.EQLPPTR(1) = a.EXGPTR(1) = 1;
  }
  // "T" is the file name that the heading of an error box is expected to show.
  BoxCtx ctx() { return {"T", rxn_test::kStd, rxn_test::kErr}; }
};

// A list of two entries and one of a single entry, used on either side of a reaction. Their
// indexes and coefficients differ, so entries filed in the wrong place show up.
const fint r1[] = {3, 5};
const double c1[] = {1.0, 2.0};
const fint p1[] = {7};
const double d1[] = {4.0};

// Files four reactions in a row and then checks the record words and lists together, since each
// reaction's lists begin where those of the one before end.
TEST(RxnStore, RecordWordsAndLists) {
  Store s;
  KinCfg& a = s.v();
  RxnStore st = integrated_store(a);
  fint err = 0;

  // A standard reaction with its rate as a variable.
  RxnAttr at;
  at.kform = 2;
  at.hete = 1;
  at.third = 1;
  ASSERT_TRUE(RXNSLOT(at, true, st, {2, r1, c1, 1, p1, d1}, "FIRST", s.ctx(), err));
  // Reversible, microscopic reversibility on: REV 1 and "REVO" kept.
  RxnAttr rv;
  rv.rev = kTrue;
  rv.off = -1;
  rv.xrate = 0;
  rv.rsrc = 242;
  rv.uclass = 4;
  ASSERT_TRUE(RXNSLOT(rv, true, st, {1, p1, d1, 2, r1, c1}, "SECOND", s.ctx(), err));
  // The same with microscopic reversibility off: REV 0 and "REVO" becomes 1.
  ASSERT_TRUE(RXNSLOT(rv, false, st, {0, nullptr, nullptr, 1, p1, d1}, "THIRD", s.ctx(), err));
  // A dynamic-equilibrium kind filed here leaves words 8, 10 and 15 alone.
  RxnAttr dy;
  dy.rkind = dy.type = dy.tcode = 2;
  ASSERT_TRUE(RXNSLOT(dy, true, st, {1, r1, c1, 1, p1, d1}, "FOURTH", s.ctx(), err));
  EXPECT_EQ(err, 0);
  EXPECT_EQ(*a.NRXN, 4);
  EXPECT_TRUE(s.out().empty());

  struct Want {
    fint w[24];
  };
  // P in the table marks words that RXNSLOT must leave untouched. Word 22 is 1 for the first
  // reaction alone: the second and third set xrate to 0, and the fourth gets 0 although its xrate
  // was not changed.
  const fint P = kPattern;
  // words:       1    2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
  const Want want[] = {
      {{1, 101, 0, 0, 0, 1, 2, 1, P, 0, P, P, P, P, 1, P, P, P, P, P, P, 1, P, 241}},
      {{1, 101, 4, 0, 1, 0, 1, 0, P, 0, P, P, P, P, -1, P, P, P, P, P, P, 0, P, 242}},
      {{1, 101, 4, 0, 0, 0, 1, 0, P, 0, P, P, P, P, 1, P, P, P, P, P, P, 0, P, 242}},
      {{2, 2, 0, 0, 0, 0, 1, P, P, P, P, P, P, P, P, P, P, P, P, P, P, 0, P, 241}},
  };
  for (fint n = 1; n <= 4; ++n)
    for (fint w = 1; w <= 24; ++w) EXPECT_EQ(a.RXNREC(w, n), want[n - 1].w[w - 1]) << "reaction " << n << " word " << w;

  // The reactions have 2, 1, 0 and 1 reactants, so the pointers run 1, 3, 4, 4, 5; the repeated 4
  // is the reaction without reactants. The products number 1, 2, 1 and 1, giving 1, 2, 4, 5, 6.
  EXPECT_EQ(std::vector<fint>(a.INTRPTR.p, a.INTRPTR.p + 5), (std::vector<fint>{1, 3, 4, 4, 5}));
  EXPECT_EQ(std::vector<fint>(a.INTPPTR.p, a.INTPPTR.p + 5), (std::vector<fint>{1, 2, 4, 5, 6}));
  // The closing 0 follows the last entry and is overwritten by the next reaction that adds one, so
  // only one 0 exists, and the entry after it still holds the pattern.
  EXPECT_EQ(std::vector<fint>(a.INTRIDX.p, a.INTRIDX.p + 6), (std::vector<fint>{3, 5, 7, 3, 0, P}));
  EXPECT_EQ(std::vector<double>(a.INTRCOEF.p, a.INTRCOEF.p + 4), (std::vector<double>{1, 2, 4, 1}));
  EXPECT_EQ(std::vector<fint>(a.INTPIDX.p, a.INTPIDX.p + 7), (std::vector<fint>{7, 3, 5, 7, 7, 0, P}));
  EXPECT_EQ(Harness::name(a.RXNNAM, 2), "SECOND");
  // The position is that of the closing 0, one past the last real entry: four reactant entries
  // give 5, and five product entries give 6.
  EXPECT_EQ(st.rs, 5);
  EXPECT_EQ(st.ps, 6);
}

TEST(RxnStore, ShortRecordsOfTheOtherStores) {
  Store s;
  KinCfg& a = s.v();
  RxnStore eq = eql_store(a);
  RxnAttr at;
  at.rkind = at.type = at.tcode = 3;
  at.rev = kTrue;
  fint err = 0;
  ASSERT_TRUE(RXNSLOT(at, true, eq, {2, r1, c1, 1, p1, d1}, "EQ1", s.ctx(), err));
  EXPECT_EQ(*a.NEQL, 1);
  EXPECT_EQ(std::vector<fint>(a.EQLREC.p, a.EQLREC.p + 5), (std::vector<fint>{3, 3, 0, 0, 1}));
  EXPECT_EQ(std::vector<fint>(a.EQLRIDX.p, a.EQLRIDX.p + 3), (std::vector<fint>{3, 5, 0}));
  EXPECT_EQ(a.EQLRPTR(2), 3);
  EXPECT_EQ(Harness::name(a.EQLNAM, 1), "EQ1");
}

TEST(RxnStore, ReactionCapacity) {
  Store s;
  KinCfg& a = s.v();
  RxnStore st = integrated_store(a);
  fint err = 0;
  // No reactants and one product each, so that the number of reactions reaches its limit before
  // the index slots do.
  for (fint n = 1; n <= MAX_INT_RXN; ++n) ASSERT_TRUE(RXNSLOT({}, true, st, {0, nullptr, nullptr, 1, p1, d1}, "R", s.ctx(), err));
  EXPECT_FALSE(RXNSLOT({}, true, st, {0, nullptr, nullptr, 1, p1, d1}, "R901", s.ctx(), err));
  EXPECT_EQ(err, 1);
  EXPECT_EQ(*a.NRXN, MAX_INT_RXN);
  EXPECT_EQ(first_box(s.out()),
            (std::vector<std::string>{"  Exceeded maximum number of Integrated   reactions",
                                      "  Current reaction number is -    901", "  Maximum is -    900",
                                      "  Resize \"maxkin\" and recompile/link."}));
  EXPECT_EQ(s.out(), s.err());
  EXPECT_NE(s.out().find("  Reading \"T\" configuration file."), std::string::npos);
  std::string which;
  EXPECT_TRUE(s.host().guards_intact(&which)) << which;

  // The second equilibrium-ratio reaction.
  RxnStore eq = eql_store(a);
  // The refused reaction above left err at 1, and RXNSLOT adds to the count it is given.
  err = 0;
  EXPECT_TRUE(RXNSLOT({}, true, eq, {0, nullptr, nullptr, 1, p1, d1}, "E1", s.ctx(), err));
  EXPECT_FALSE(RXNSLOT({}, true, eq, {0, nullptr, nullptr, 1, p1, d1}, "E2", s.ctx(), err));
  EXPECT_EQ(*a.NEQL, 1);
  EXPECT_EQ(err, 1);
  EXPECT_TRUE(s.host().guards_intact(&which)) << which;
}

TEST(RxnStore, SlotCapacityIsTestedBeforeAnythingIsWritten) {
  Store s;
  KinCfg& a = s.v();
  RxnStore st = integrated_store(a);
  fint err = 0;
  // 2999 reactant entries fill the 3000 slots with the closing 0: 599
  // reactions of five reactants and one of four.
  const fint one[] = {2};
  const double c[] = {1.0};
  std::vector<fint> five(5, 4);
  std::vector<double> cc(5, 1.0);
  // 599 * 5 + 4 = 2999 entries, and the closing 0 takes slot 3000.
  for (fint n = 1; n <= 599; ++n)
    ASSERT_TRUE(RXNSLOT({}, true, st, {5, five.data(), cc.data(), 0, nullptr, nullptr}, "R", s.ctx(), err));
  ASSERT_TRUE(RXNSLOT({}, true, st, {4, five.data(), cc.data(), 0, nullptr, nullptr}, "R", s.ctx(), err));
  EXPECT_EQ(st.rs, 3000);
  EXPECT_EQ(a.INTRIDX(3000), 0);
  // Entry 602 is where the end pointer of reaction 601 would go, so it must be the same after the
  // refusal.
  const fint ptr_before = a.INTRPTR(602);
  // One more reactant would push the closing 0 to slot 3001, the number shown in the box. The
  // product would still fit, but the reaction is refused as a whole.
  EXPECT_FALSE(RXNSLOT({}, true, st, {1, one, c, 1, p1, d1}, "FULL", s.ctx(), err));
  EXPECT_EQ(err, 1);
  EXPECT_EQ(*a.NRXN, 600);
  EXPECT_EQ(a.INTRPTR(602), ptr_before);  // pointers of the refused reaction not written
  EXPECT_EQ(a.INTPPTR(602), kPattern);
  EXPECT_EQ(Harness::name(a.RXNNAM, 601).substr(0, 1), "Z");  // 0x5a bytes
  EXPECT_EQ(first_box(s.out()),
            (std::vector<std::string>{"  Exceeded maximum number of Integrated   reaction", "   REACTANT index coefficients",
                                      "  Current reaction number is -    601", "  Current reactant slot is -   3001",
                                      "  Maximum number of reactant slots is -   3000",
                                      "  Resize \"maxkin\" and recompile/link."}));
  // A reaction without reactants still fits.
  EXPECT_TRUE(RXNSLOT({}, true, st, {0, nullptr, nullptr, 1, p1, d1}, "LAST", s.ctx(), err));
  std::string which;
  EXPECT_TRUE(s.host().guards_intact(&which)) << which;
}

TEST(RxnStore, DynamicEquilibriumStoreHoldsNoEntry) {
  Store s;
  KinCfg& a = s.v();
  RxnStore ps = pss_store(a);
  fint err = 0;
  // The store has no room for even one index entry, so the first reaction is refused and NPSS
  // stays at 0.
  EXPECT_FALSE(RXNSLOT({}, true, ps, {1, p1, d1, 1, r1, c1}, "D", s.ctx(), err));
  EXPECT_EQ(*a.NPSS, 0);
  const auto box = first_box(s.out());
  ASSERT_GE(box.size(), 2u);
  EXPECT_EQ(box[0], "  Exceeded maximum number of Dynamic Eq   reaction");
  // Products only: the product side is refused the same way.
  s.clear_units();
  // Without reactants the first slot test passes and the product test is reached. The units were
  // cleared before this, because first_box would otherwise return the earlier box.
  EXPECT_FALSE(RXNSLOT({}, true, ps, {0, nullptr, nullptr, 1, r1, c1}, "D", s.ctx(), err));
  EXPECT_EQ(first_box(s.out()).at(1), "   PRODUCT index coefficients");
  std::string which;
  EXPECT_TRUE(s.host().guards_intact(&which)) << which;
}

// One ExtGroups is passed through the three calls, so each reaction appends where the last one
// stopped. NEXT must be set before each call, as it selects the EXTNGR entry that receives the
// group count.
TEST(RxnStore, ProductGroups) {
  Store s;
  KinCfg& a = s.v();
  ExtGroups g = ext_groups(a);
  *a.NEXT = 1;
  fint err = 0;
  // 'X => (A + B) + (A + C)': A in 1 and 2, B in 1, C in 2.
  {
    const fint gptr[] = {1, 3, 4, 5};
    const fint glst[] = {1, 2, 1, 2};
    const double gmul[] = {1, 1, 1, 1};
    ASSERT_TRUE(EXTGRPSLOT(3, 2, gptr, glst, gmul, g, s.ctx(), err));
  }
  // 'X => 2*A + (A) + 0.5*B': A in group 1 twice and group 2 once; B in none.
  *a.NEXT = 2;
  {
    // The equal pointers 3 and 3 give B an empty range. B still gets its own pointer in the store,
    // which keeps the pointers in step with the products.
    const fint gptr[] = {1, 3, 3};
    const fint glst[] = {1, 2};
    const double gmul[] = {2, 1};
    ASSERT_TRUE(EXTGRPSLOT(2, 3, gptr, glst, gmul, g, s.ctx(), err));
  }
  // Repeats of one group inside a product merge into one entry.
  *a.NEXT = 3;
  {
    // Entries 1 to 3 belong to one product: group 1 twice and group 2 once. They are stored as
    // group 1 with multiplicity 1 + 1 = 2 and group 2 with 1.
    const fint gptr[] = {1, 4};
    const fint glst[] = {1, 1, 2};
    const double gmul[] = {1, 1, 1};
    ASSERT_TRUE(EXTGRPSLOT(1, 2, gptr, glst, gmul, g, s.ctx(), err));
  }
  EXPECT_EQ(err, 0);
  EXPECT_EQ(*a.NEXGRP, 7);
  EXPECT_EQ(a.EXTNGR(1), 2);
  EXPECT_EQ(a.EXTNGR(2), 3);
  EXPECT_EQ(g.p, 7);
  // The six products have 2, 1, 1, 2, 0 and 2 entries, so the pointers run 1, 3, 4, 5, 7, 7, 9.
  // That is seven pointers, as NEXGRP and g.p say, for eight entries.
  EXPECT_EQ(std::vector<fint>(a.EXGPTR.p, a.EXGPTR.p + 7), (std::vector<fint>{1, 3, 4, 5, 7, 7, 9}));
  EXPECT_EQ(std::vector<fint>(a.EXGIDX.p, a.EXGIDX.p + 8), (std::vector<fint>{1, 2, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(std::vector<double>(a.EXGMUL.p, a.EXGMUL.p + 8), (std::vector<double>{1, 1, 1, 1, 2, 1, 2, 1}));
}

TEST(RxnStore, ProductGroupCapacity) {
  Store s;
  KinCfg& a = s.v();
  *a.NEXT = 1;
  std::vector<fint> gptr(2001), glst(2000, 1);
  std::vector<double> gmul(2000, 1.0);
  // Gives each of the 2000 products a single entry. With the starting pointer they need 2001
  // pointers, one more than the store holds.
  for (fint k = 0; k <= 2000; ++k) gptr[static_cast<std::size_t>(k)] = k + 1;
  {
    ExtGroups g = ext_groups(a);
    fint err = 0;
    EXPECT_FALSE(EXTGRPSLOT(2000, 1, gptr.data(), glst.data(), gmul.data(), g, s.ctx(), err));
    EXPECT_EQ(err, 1);
    EXPECT_EQ(g.p, MAX_EXTGRP_PTR);
    EXPECT_EQ(first_box(s.out()),
              (std::vector<std::string>{"  Exceeded maximum number of group pointer slots",
                                        "  Maximum (MAX_EXTGRP_PTR) is -   2000", "  Resize \"maxkin\" and recompile/link."}));
  }
  {
    s.clear_units();
    ExtGroups g = ext_groups(a);
    // One product in 2001 groups.
    std::vector<fint> many(2001);
    std::vector<double> mul(2001, 1.0);
    // The group numbers are all different, so nothing can merge and the index list has to
    // overflow. With a single product the pointer limit is not reached first.
    for (fint k = 0; k < 2001; ++k) many[static_cast<std::size_t>(k)] = k + 1;
    const fint ptr[] = {1, 2002};
    fint err = 0;
    EXPECT_FALSE(EXTGRPSLOT(1, 2001, ptr, many.data(), mul.data(), g, s.ctx(), err));
    EXPECT_EQ(err, 1);
    EXPECT_EQ(g.m, MAX_EXTGRP_IDX);
    EXPECT_EQ(first_box(s.out()).at(0), "  Exceeded maximum number of group index slots");
  }
  std::string which;
  // Writing past the end of an array would damage a guard, and which then names the place in the
  // failure message.
  EXPECT_TRUE(s.host().guards_intact(&which)) << which;
}

}  // namespace

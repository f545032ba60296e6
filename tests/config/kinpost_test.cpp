// Network post-processing step by step on small networks filled directly
// into the host arrays, and the activity lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "config/actpairs.h"
#include "config/post_util.h"
#include "host/host.h"

using namespace kinrx;
using namespace post_test;

namespace {

// Declaration order matters here: v is bound to host and store is built on v, so host has to come
// first. The constructor clears scalrad because reader() is reached through a function and is not
// part of the fixture, so a value set by one test could otherwise reach the next.
struct Post {
  Host host;
  KinCfg& v = host.v;
  Store store{v};
  // Starts at a value no test expects, so a check for 0 or 1 passes only if KINPOST has written
  // the result itself.
  fint ierr = -5;
  Post() {
    plain_options(v);
    reader().scalrad = 0;
  }
  void run() { KINPOST(v, reader(), ierr); }
  // Counts the word ERROR in the first unit's text, which works because the heading of a box holds
  // it once. A message text containing ERROR would be counted as a further box.
  int boxes() const {
    const std::string o = host.out();
    int n = 0;
    for (std::size_t p = o.find("ERROR"); p != std::string::npos; p = o.find("ERROR", p + 1)) ++n;
    return n;
  }
  // Compares whole lines, so the leading blanks in the expected strings matter and a partial match
  // fails.
  bool has_line(const std::string& l) const {
    const auto b = box_lines(host.out());
    return std::find(b.begin(), b.end(), l) != b.end();
  }
};

using V = std::vector<fint>;

}  // namespace

TEST(NetworkPost, ReversibleOrdinals) {
  for (fint micrev : {1, 0}) {
    SCOPED_TRACE(micrev);
    Post t;
    components(t.v, {1, 1});
    t.v.KINOPT(1) = micrev;
    t.store.add({{1, 1}}, {{2, 1}}, 101, 1);
    t.store.add({{1, 1}}, {{2, 1}}, 101, 0);
    t.store.add({{2, 1}}, {{1, 1}}, 101, 1);
    t.run();
    EXPECT_EQ(t.ierr, 0);
    EXPECT_EQ(*t.v.NREV, micrev ? 2 : 0);
    // Word 5 is filed as the reversible flag, here 1, 0, 1. With KINOPT(1) at 1 the flags turn
    // into running ordinals 1, 0, 2 and NREV holds the last one; with 0 they stay as filed and
    // NREV is 0.
    EXPECT_EQ(ivec([&](fint r) { return t.v.RXNREC(5, r); }, 1, 3), micrev ? (V{1, 0, 2}) : (V{1, 0, 1}));
  }
}

TEST(NetworkPost, VariableNumbering) {
  struct Case {
    fint code, count_in;
    V flags;      // word 8 as filed
    V words;      // afterwards
    fint count;   // afterwards
  };
  // Code 73 numbers every reaction and ignores the incoming count, so 9 becomes 5. Code 72 numbers
  // only flagged reactions and goes on from the incoming count: with 3, the two flags become 4 and
  // 5. Code 71 clears the words and the count, and code 70 leaves both alone.
  const Case cases[] = {
      {73, 9, {0, 1, 0, 0, 1}, {1, 2, 3, 4, 5}, 5},
      {72, 0, {0, 1, 0, 0, 1}, {0, 1, 0, 0, 2}, 2},
      {72, 3, {0, 1, 0, 0, 1}, {0, 4, 0, 0, 5}, 5},
      {71, 4, {0, 1, 0, 0, 1}, {0, 0, 0, 0, 0}, 0},
      {70, 4, {0, 1, 0, 0, 1}, {0, 1, 0, 0, 1}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 100 + c.count_in);
    // The same table is run for two independent sets: word 8 with KINOPT(7) and NXRATE, then word
    // 10 with KINOPT(8) and NXK. The set not under test gets code 71, so its count has to end at
    // 0.
    for (int which = 0; which < 2; ++which) {
      Post t;
      components(t.v, {1, 1});
      for (std::size_t k = 0; k < c.flags.size(); ++k) t.store.add({{1, 1}}, {{2, 1}}, 101, 0, 0);
      const fint word = which == 0 ? 8 : 10;
      for (fint r = 1; r <= 5; ++r) {
        t.v.RXNREC(8, r) = t.v.RXNREC(10, r) = 0;
        t.v.RXNREC(word, r) = c.flags[static_cast<std::size_t>(r - 1)];
      }
      t.v.KINOPT(7) = which == 0 ? c.code : 71;
      t.v.KINOPT(8) = which == 1 ? c.code : 71;
      fint* count = which == 0 ? t.v.NXRATE : t.v.NXK;
      *count = c.count_in;
      t.run();
      EXPECT_EQ(ivec([&](fint r) { return t.v.RXNREC(word, r); }, 1, 5), c.words) << "word " << word;
      EXPECT_EQ(*count, c.count);
      // The other word follows its own code (none).
      EXPECT_EQ(*(which == 0 ? t.v.NXK : t.v.NXRATE), 0);
    }
  }
}

TEST(NetworkPost, ExtendedCoefficientOrdinals) {
  Post t;
  components(t.v, {1, 1, 1, 1, 1});
  t.store.add({{1, 1}}, {{2, 1}});                              // 1 standard
  t.store.add({{1, 1}, {2, 1}}, {{3, 1}, {4, 1}, {5, 1}}, 411);  // 2 EXT1
  t.store.add({{3, 1}}, {{4, 1}, {5, 1}}, 601);                 // 3 EXTG
  *t.v.NEXT = 2;
  t.v.EXTRXN(1) = 2;
  t.v.EXTRXN(2) = 3;
  t.run();
  EXPECT_EQ(t.ierr, 0);
  // Reactant slots 2, 3 of reaction 2; the EXTG reactant (slot 4) keeps its coefficient.
  EXPECT_EQ(t.v.INTRCOEF(1), 1.0);
  EXPECT_EQ(t.v.INTRCOEF(2), 1.0);
  EXPECT_EQ(t.v.INTRCOEF(3), 2.0);
  EXPECT_EQ(t.v.INTRCOEF(4), 1.0);
  // Slot 1 belongs to the standard reaction and keeps its 1.0. The ordinals run on across the
  // extended reactions: reaction 2 uses 1 and 2 for its reactants and 3 to 5 for its products, and
  // reaction 3 goes on with 6 and 7 because its reactant takes no ordinal.
  const double prod[] = {1.0, 3.0, 4.0, 5.0, 6.0, 7.0};  // product slots 1..6
  for (fint j = 1; j <= 6; ++j) EXPECT_EQ(t.v.INTPCOEF(j), prod[j - 1]) << "product slot " << j;
}

// A + B -> C (rate not a variable), C <=> D (rate a variable).
TEST(NetworkPost, BySpeciesListsAndNetGenerationMapping) {
  Post t;
  components(t.v, {1, 1, 1, 1});
  t.store.add({{1, 1}, {2, 1}}, {{3, 1}}, 101, 0, 0);
  t.store.add({{3, 1}}, {{4, 1}}, 101, 1, 1);
  t.v.KINOPT(7) = 72;
  t.run();
  EXPECT_EQ(t.ierr, 0);
  // Component i owns the entries from SPRPTR(i) to SPRPTR(i+1) - 1. Component 4 is no reactant, so
  // its range 4 to 3 is empty. SPRRXN gives the reaction of an entry and SPRPOS its slot in the
  // reactant arrays.
  EXPECT_EQ(ivec(t.v.SPRPTR, 1, 5), (V{1, 2, 3, 4, 4}));
  EXPECT_EQ(ivec(t.v.SPRRXN, 1, 3), (V{1, 1, 2}));
  EXPECT_EQ(ivec(t.v.SPRPOS, 1, 3), (V{1, 2, 3}));
  EXPECT_EQ(ivec(t.v.SPPPTR, 1, 5), (V{1, 1, 1, 2, 3}));
  EXPECT_EQ(ivec(t.v.SPPRXN, 1, 2), (V{1, 2}));
  EXPECT_EQ(ivec(t.v.SPPPOS, 1, 2), (V{1, 2}));
  // Components 1, 2 and 3 each depend on the reactants 1 and 2 of the first reaction. The second
  // reaction's rate is a variable, so it adds no component dependences and component 4 is left
  // with an empty range.
  EXPECT_EQ(ivec(t.v.NGMPTR, 1, 5), (V{1, 3, 5, 7, 7}));
  EXPECT_EQ(ivec(t.v.NGMLST, 1, 6), (V{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(ivec(t.v.NGMFLG, 1, 4), (V{0, 0, 0, 0}));

  // With the second rate no variable either, the reversible reaction ties
  // C and D to both its sides.
  Post u;
  components(u.v, {1, 1, 1, 1});
  u.store.add({{1, 1}, {2, 1}}, {{3, 1}}, 101, 0, 0);
  u.store.add({{3, 1}}, {{4, 1}}, 101, 1, 0);
  u.v.KINOPT(7) = 71;
  u.run();
  // Component 3 takes part in both reactions, so it has the four entries 1 to 4 in slots 5 to 8,
  // while component 4 has only 3 and 4 in slots 9 and 10.
  EXPECT_EQ(ivec(u.v.NGMPTR, 1, 5), (V{1, 3, 5, 9, 11}));
  EXPECT_EQ(ivec(u.v.NGMLST, 1, 10), (V{1, 2, 1, 2, 1, 2, 3, 4, 3, 4}));
}

TEST(NetworkPost, NetGenerationSlotLimit) {
  // One reaction over 45 components: every component depends on all 45,
  // 2025 entries against 2000 slots.
  Post t;
  components(t.v, std::vector<fint>(45, 1));
  Side all;
  for (fint i = 1; i <= 45; ++i) all.push_back({i, 1.0});
  t.store.add(all, {{1, 1}}, 101, 0, 0);
  t.v.KINOPT(7) = 71;
  // A marker in a word that a later step fills with the net radical change. If the pass went on
  // after the box, the 77 would be overwritten.
  t.v.RXNREC(16, 1) = 77;
  t.run();
  EXPECT_EQ(t.ierr, 1);
  EXPECT_EQ(t.v.NGMLST(2000), 20);  // component 45's 20th entry is the last stored
  // The 44 components before it fill 44 x 45 = 1980 slots, so the last list starts at 1981 and
  // finds room for 20 of its 45 entries.
  EXPECT_EQ(t.v.NGMPTR(45), 1981);
  // The flags have to be back at zero even when the pass stops in the middle of a component.
  for (fint i = 1; i <= 45; ++i) EXPECT_EQ(t.v.NGMFLG(i), 0);
  EXPECT_EQ(t.v.RXNREC(16, 1), 77) << "post-processing returns after the box";
  EXPECT_TRUE(t.has_line("  Exceeded maximum number of NET GEN mapping slots"));
  EXPECT_TRUE(t.has_line("  Maximum MAX_NG_PTR is -   2000"));
  EXPECT_TRUE(t.has_line("  Resize \"maxkin\" and recompile/link."));
  EXPECT_EQ(t.host.out(), t.host.err());
  EXPECT_TRUE(t.host.h.guards_intact());
}

TEST(NetworkPost, RadicalCountsAndCoefficientSums) {
  struct Case {
    const char* what;
    Side r, p;
    fint tcode, rev;
    // Word 12 is the reactant sum and word 13 the product sum, which is set for reversible
    // reactions only. Word 14 tells 2 A from A + A: it is 1 for a single reactant entry with
    // coefficient 2, and -1 in the reversible case with such an entry on both sides. Word 16 is
    // radicals formed minus radicals used, cut towards zero: -1.5 gives -1 and 2.7 gives 2.
    fint w12, w13, w14, w16;
  };
  // Components 1, 2 ordinary, 3 a free radical.
  const Case cases[] = {
      {"2 A -> B", {{1, 2}}, {{2, 1}}, 101, 0, 2, kPattern, 1, 0},
      {"A + A -> B", {{1, 1}, {1, 1}}, {{2, 1}}, 101, 0, 2, kPattern, 0, 0},
      {"non-integer stoichiometry", {{1, 1.5}, {2, 1.5}}, {{2, 1}}, 201, 0, 0, kPattern, 0, 0},
      {"2 A <=> 2 B", {{1, 2}}, {{2, 2}}, 101, 1, 2, 2, -1, 0},
      {"A <=> B + B", {{1, 1}}, {{2, 1}, {2, 1}}, 101, 1, 1, 2, 0, 0},
      {"A + R -> B + 2 R", {{1, 1}, {3, 1}}, {{2, 1}, {3, 2}}, 101, 0, 2, kPattern, 0, 1},
      {"1.5 R -> A", {{3, 1.5}}, {{1, 1}}, 101, 0, 1, kPattern, 0, -1},
      {"A -> 2.7 R", {{1, 1}}, {{3, 2.7}}, 101, 0, 1, kPattern, 0, 2},
  };
  Post t;
  components(t.v, {1, 1, 2});
  for (const Case& c : cases) t.store.add(c.r, c.p, c.tcode, c.rev);
  // Filled beforehand so that irreversible reactions show their word 13 is left untouched, not set
  // to zero.
  for (fint r = 1; r <= t.store.n; ++r) t.v.RXNREC(13, r) = kPattern;
  t.run();
  EXPECT_EQ(t.ierr, 0);
  fint r = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++r;
    EXPECT_EQ(t.v.RXNREC(12, r), c.w12);
    EXPECT_EQ(t.v.RXNREC(13, r), c.w13);
    EXPECT_EQ(t.v.RXNREC(14, r), c.w14);
    EXPECT_EQ(t.v.RXNREC(16, r), c.w16);
  }
}

// Components: 1 A, 2 R1 (radical), 3 B, 4 R2 (radical); one
// equilibrium-ratio reaction A + R1 -> B + R2.
void equilibrium_network(Post& t) {
  components(t.v, {1, 2, 1, 2});
  t.store.add({{1, 1}}, {{3, 1}});
  *t.v.NEQL = 1;
  // With a single reaction, the second pointer closes its range: slots 1 and 2 on each side.
  t.v.EQLRPTR(1) = t.v.EQLPPTR(1) = 1;
  t.v.EQLRPTR(2) = t.v.EQLPPTR(2) = 3;
  t.v.EQLRIDX(1) = 1;
  t.v.EQLRIDX(2) = 2;
  t.v.EQLPIDX(1) = 3;
  t.v.EQLPIDX(2) = 4;
  t.v.EQLRAD(1) = kPattern;
}

TEST(NetworkPost, SpeciesAndEquilibriumListsInEveryMode) {
  for (fint mode : {20, 21, 22}) {
    SCOPED_TRACE(mode);
    Post t;
    equilibrium_network(t);
    t.v.KINOPT(2) = mode;
    // Zeroed so that modes 20 and 21 can be seen to leave both words alone, while mode 22 has to
    // fill them.
    t.v.KINOPT(3) = t.v.KINOPT(4) = 0;
    reader().scalrad = 104;  // R2
    t.run();
    EXPECT_EQ(t.ierr, 0) << t.host.out();
    EXPECT_EQ(t.v.KDIMS(5), 2);
    // The components are split in two lists, both in ascending order: the free radicals 2 and 4
    // here, and the remaining components 1 and 3 in PSSSPC.
    EXPECT_EQ(ivec(t.v.SPCLST, 1, 2), (V{2, 4}));
    EXPECT_EQ(ivec(t.v.PSSSPC, 1, 2), (V{1, 3}));
    EXPECT_EQ(t.v.EQLRAD(1), 2);  // R2, second in the radical list
    // These pointers are indexed by position in the radical list, not by component. R1 has one
    // reactant entry and R2 none, which gives 1, 2, 2; on the product side it is the reverse, 1,
    // 1, 2.
    EXPECT_EQ(ivec(t.v.EQSRPTR, 1, 3), (V{1, 2, 2}));
    EXPECT_EQ(ivec(t.v.EQSPPTR, 1, 3), (V{1, 1, 2}));
    // R1 stands in reactant slot 2 and R2 in product slot 2, and that is the value both lists
    // hold.
    EXPECT_EQ(t.v.EQSRLST(1), 2);
    EXPECT_EQ(t.v.EQSPLST(1), 2);
    if (mode == 22) {
      EXPECT_EQ(t.v.KINOPT(3), 4);
      EXPECT_EQ(t.v.KINOPT(4), 2);
      // Mode 22 replaces the component id 104 by the component number 4, and KINOPT(4) gets its
      // position 2 among the radicals.
      EXPECT_EQ(reader().scalrad, 4);
    } else {
      EXPECT_EQ(t.v.KINOPT(3), 0);
      EXPECT_EQ(reader().scalrad, 104);
    }
  }
}

TEST(NetworkPost, ScalingRadicalBoxes) {
  hint nerr = 0;
  QVM_VRNINIT(&nerr);
  ASSERT_EQ(nerr, 0);
  hint ch3 = 0, ch4 = 0, lerr = 0;
  // Real component ids are needed because the boxes print names such as METHYL. The final 3 is the
  // length of the name.
  QVM_COMPLOAD("CH3", &ch3, &lerr, 3);
  QVM_COMPLOAD("CH4", &ch4, &lerr, 3);
  ASSERT_EQ(lerr, 0);
  const std::string dec = "  Dynamic Equilibrium check ! ";
  struct Case {
    fint scalrad;
    bool ch3_in_list;
    int boxes;
    std::vector<std::string> lines;
  };
  // Without a scaling radical both the missing statement and the failed search are reported, hence
  // two boxes and an empty name in the second.
  const Case cases[] = {
      {0, true, 2,
       {dec, "  Scaling free radical was not specified with the", "  SCALING RADICAL =  statement.",
        "  Scaling free radical - \"\"", "  does not appear in the main component list."}},
      {ch3, false, 1, {dec, "  Scaling free radical - \"METHYL\"", "  does not appear in the main component list."}},
      {ch4, true, 1, {dec, "  Scaling free radical - \"METHANE\"", "  is not flagged as a free radical in main list."}},
      {ch3, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scalrad);
    Post t;
    components(t.v, {1, 1, 2});  // CH4, A, CH3 (or another radical)
    t.v.KCOMPID(1) = ch4;
    // The id 999 keeps a radical in third place but takes CH3 out of the list, so the search fails
    // although a radical exists.
    t.v.KCOMPID(3) = c.ch3_in_list ? ch3 : 999;
    t.store.add({{1, 1}}, {{2, 1}});
    t.v.KINOPT(2) = 22;
    reader().scalrad = c.scalrad;
    t.run();
    // The result is a flag, not a count: two boxes also give 1.
    EXPECT_EQ(t.ierr, c.boxes ? 1 : 0);
    EXPECT_EQ(t.boxes(), c.boxes) << t.host.out();
    for (const auto& l : c.lines) EXPECT_TRUE(t.has_line(l)) << l << "\n" << t.host.out();
    // CH4 is found at place 1 before its class is rejected, so KINOPT(3) is set while the position
    // among the radicals stays 0.
    if (c.scalrad == ch4) {
      EXPECT_EQ(t.v.KINOPT(3), 1);
      EXPECT_EQ(t.v.KINOPT(4), 0);
    }
  }
}

TEST(NetworkPost, UserTotalsWithAClassWithoutReactions) {
  Post t;
  components(t.v, {1, 1});
  t.store.add({{1, 1}}, {{2, 1}});
  auto& u = t.v.USRCLS;
  u(1, 0) = 3;
  // word:        1  3  4  5  6  7  8
  const fint cls[3][7] = {{2, 2, 1, 1, 2, 1, 1}, {0, 0, 0, 0, 3, 2, 1}, {1, 1, 0, 0, 1, 0, 0}};
  const int words[7] = {1, 3, 4, 5, 6, 7, 8};
  for (fint c = 1; c <= 3; ++c)
    for (int k = 0; k < 7; ++k) u(words[k], c) = cls[c - 1][k];
  // Words 2, 5 and 8 of column 0 lie among the totals but are input, so they must survive the pass
  // that fills their neighbours.
  u(2, 0) = 4;
  u(5, 0) = 5;
  u(8, 0) = 6;
  t.run();
  EXPECT_EQ(t.ierr, 0) << t.host.out();
  // Reaction totals: word 3 (or 4, 5) times the class's reactions.
  EXPECT_EQ(u(3, 0), 2 * 2 + 1 * 1);
  EXPECT_EQ(u(6, 0), 1 * 2);
  EXPECT_EQ(u(9, 0), 1 * 2);
  // Class totals over every declared class.
  EXPECT_EQ(u(4, 0), 2 + 3 + 1);
  EXPECT_EQ(u(7, 0), 1 + 2 + 0);
  EXPECT_EQ(u(10, 0), 1 + 1 + 0);
  // Words 9 and 10 hold where each class's block starts, moved on by words 6 and 7 of the classes
  // before it: 1, 1 + 2 = 3, 3 + 3 = 6. Class 2 has no reactions but still takes its block.
  EXPECT_EQ((V{u(9, 1), u(9, 2), u(9, 3)}), (V{1, 3, 6}));
  EXPECT_EQ((V{u(10, 1), u(10, 2), u(10, 3)}), (V{1, 2, 4}));
  // The last class's block ends where the totals say.
  EXPECT_EQ(u(9, 3) + u(6, 3) - 1, u(4, 0));
  // The last class has no entries here, so its start 4 lies one past the total: 4 + 0 - 1 = 3.
  EXPECT_EQ(u(10, 3) + u(7, 3) - 1, u(7, 0));
  // The global words are the statements'.
  EXPECT_EQ((V{u(2, 0), u(5, 0), u(8, 0)}), (V{4, 5, 6}));
}

TEST(NetworkPost, UserEquationCountBoxes) {
  Post t;
  components(t.v, {1, 1});
  t.store.add({{1, 1}}, {{2, 1}});
  auto& u = t.v.USRCLS;
  u(1, 0) = 2;
  u(3, 1) = 2;
  u(5, 1) = 3;  // 3 reaction equations, 2 variables
  u(6, 2) = 1;
  u(8, 2) = 12;  // 12 class equations, 1 variable
  t.run();
  EXPECT_EQ(t.ierr, 1);
  // Word 5 is tested against word 3 and word 8 against word 6. The first box does not end the
  // check, so class 2 is reported too.
  EXPECT_EQ(t.boxes(), 2);
  for (const char* l : {"  User kinetics reaction class #  1", "  Number of discretized reaction EQUATIONS   3",
                        "  exceeds number of VARIABLES   2.", "  User kinetics reaction class #  2",
                        "  Number of discretized class EQUATIONS  12", "  exceeds number of VARIABLES   1."})
    EXPECT_TRUE(t.has_line(l)) << l << "\n" << t.host.out();
  EXPECT_EQ(u(10, 0), 12) << "the totals are still made";
}

TEST(NetworkPost, BoxLayout) {
  Post t;
  fassign(t.v.CFGNAME, "ABC");
  components(t.v, {1, 1});
  t.store.add({{1, 1}}, {{2, 1}});
  t.v.USRCLS(1, 0) = 1;
  t.v.USRCLS(5, 1) = 1;
  t.run();
  // Compares the complete output, so blank lines, indentation and the absence of a second box are
  // all checked.
  EXPECT_EQ(t.host.out(),
            "\n"
            "     +---------------------- ERROR ---------------------+\n"
            "\n"
            "       Reading \"ABC\" configuration file.\n"
            "\n"
            "       User kinetics reaction class #  1\n"
            "       Number of discretized reaction EQUATIONS   1\n"
            "       exceeds number of VARIABLES   0.\n"
            "\n"
            "     +--------------------------------------------------+\n");
}

// ---- activity lists ---------------------------------------------------------

namespace {

struct Acl {
  Host host;
  KinCfg& v = host.v;
  fint ierr = 0;
  explicit Acl(fint nclass, fint nrxn = 9) {
    *v.NACTCL = nclass;
    *v.NRXN = nrxn;
    for (fint c = 1; c <= 100; ++c)
      for (fint w = 1; w <= 10; ++w) v.ACTTAB(w, c) = 0;
    // The pair list is shared by all tests in the program, so pairs left by an earlier one would
    // otherwise be grouped with these.
    act_pairs().count = 0;
  }
  void pairs(const std::vector<std::pair<fint, fint>>& p) {
    for (auto [r, c] : p) act_pairs().append(r, c);
  }
  void run() { ACTCLS(v, reader(), ierr); }
};

}  // namespace

TEST(ActivityLists, SortedDistinctClassesPerReaction) {
  Acl t(2);
  t.v.ACTTAB(1, 2) = 2;
  // Pairs are given as reaction, class. They are out of order and hold (5, 2) twice, so the
  // grouping has to sort and to drop the duplicate.
  t.pairs({{5, 2}, {3, 1}, {5, 1}, {5, 2}});
  t.run();
  EXPECT_EQ(t.v.RXNREC(23, 3), 1);
  EXPECT_EQ(t.v.RXNREC(23, 5), 2);
  EXPECT_EQ(t.v.RXNREC(23, 4), kPattern) << "reactions without an assignment are not touched";
  EXPECT_EQ(*t.v.NACTPT, 3);
  // Word 23 is a reaction's place in this pointer list. Reaction 3 is first with slot 1, reaction
  // 5 second with slots 2 and 3, and the closing 4 makes NACTPT one more than the number of
  // reactions with classes.
  EXPECT_EQ(ivec(t.v.ACTPTR, 1, 3), (V{1, 2, 4}));
  EXPECT_EQ(ivec(t.v.ACTLST, 1, 3), (V{1, 1, 2}));
  // Class 1 defaults to one parameter; class 2 (quadratic) has three.
  EXPECT_EQ((V{t.v.ACTTAB(1, 1), t.v.ACTTAB(2, 1), t.v.ACTTAB(3, 1), t.v.ACTTAB(4, 1)}), (V{1, 1, 1, 1}));
  EXPECT_EQ((V{t.v.ACTTAB(1, 2), t.v.ACTTAB(2, 2), t.v.ACTTAB(3, 2), t.v.ACTTAB(4, 2)}), (V{2, 3, 2, 2}));
  // Each class writes the starts of the next one, even past the last class. Word 3 moves on by one
  // and word 4 by the parameter count, here 2 + 3 = 5.
  EXPECT_EQ((V{t.v.ACTTAB(3, 3), t.v.ACTTAB(4, 3)}), (V{3, 5}));
}

TEST(ActivityLists, ClassesWithoutPairsAndNoClasses) {
  Acl t(3);
  t.v.ACTTAB(1, 2) = 3;
  t.v.ACTTAB(1, 3) = 7;  // not a method: its words and the next start stay
  t.run();
  // Without pairs only the closing pointer is left, so the list reads as empty.
  EXPECT_EQ(*t.v.NACTPT, 1);
  EXPECT_EQ(t.v.ACTPTR(1), 1);
  EXPECT_EQ((V{t.v.ACTTAB(2, 2), t.v.ACTTAB(3, 2), t.v.ACTTAB(4, 2)}), (V{2, 2, 2}));
  EXPECT_EQ((V{t.v.ACTTAB(2, 3), t.v.ACTTAB(3, 3), t.v.ACTTAB(4, 3)}), (V{0, 3, 4}));
  EXPECT_EQ(t.v.ACTTAB(3, 4), 0);

  Acl n(0);
  // A pair is present, yet with no classes it must neither be grouped nor cause the table to be
  // written.
  n.pairs({{1, 1}});
  n.run();
  EXPECT_EQ(*n.v.NACTPT, 1);
  EXPECT_EQ(n.v.RXNREC(23, 1), kPattern);
  EXPECT_EQ(n.v.ACTTAB(3, 1), 0);
}

TEST(ActivityLists, HundredClassesStayInTheTable) {
  // Column 101 does not exist, so the last class must not pass its starts on.
  Acl t(100);
  t.run();
  EXPECT_EQ(t.v.ACTTAB(3, 100), 100);
  EXPECT_EQ(t.v.ACTTAB(4, 100), 100);
  EXPECT_TRUE(t.host.h.guards_intact());
}

TEST(ActivityLists, StatementsThenListsAgainstAnIndependentGrouping) {
  Acl t(0, 40);
  for (fint r = 1; r <= 40; ++r) fassign(t.v.RXNNAM(r), 12, "R" + std::to_string(r));
  fint ierr = 0, acc = kTrue;
  // The fixture declares no classes, so this statement has to come before the assignments, which
  // refer to the names, and before the grouping, which does nothing with a class count of 0.
  Stmt s = make_stmt("ACTIVITY CLASS NAME = K1, K2, K3, K4");
  ACTSTMT(t.v, reader(), s, acc, ierr);
  // The fixed seed gives the same draws in each run. With 30 draws over 40 reactions at least ten
  // have no class, and repeated pairs are possible.
  std::mt19937 gen(7);
  // The map and the sets keep ascending order and drop duplicates, which is the order and
  // uniqueness the lists must show.
  std::map<fint, std::set<fint>> expect;
  for (int k = 0; k < 30; ++k) {
    const fint r = 1 + static_cast<fint>(gen() % 40), c = 1 + static_cast<fint>(gen() % 4);
    Stmt st = make_stmt("ACTIVITY (" + std::to_string(r) + ") = K" + std::to_string(c));
    ACTSTMT(t.v, reader(), st, acc, ierr);
    expect[r].insert(c);
  }
  ASSERT_EQ(ierr, 0) << t.host.out();
  t.run();
  ASSERT_EQ(*t.v.NACTPT, static_cast<fint>(expect.size()) + 1);
  fint k = 0;
  for (const auto& [r, cs] : expect) {
    ++k;
    EXPECT_EQ(t.v.RXNREC(23, r), k);
    const V got = ivec(t.v.ACTLST, t.v.ACTPTR(k), t.v.ACTPTR(k + 1) - 1);
    EXPECT_EQ(got, V(cs.begin(), cs.end())) << "reaction " << r;
  }
}

// ---- through a whole configuration pass ------------------------------------

TEST(NetworkPost, ConfigurationPassWithActivityClassesAndUserKinetics) {
  std::ifstream in(std::string(KINRX_FIXTURES) + "/post/P.cfg");
  ASSERT_TRUE(in.good());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kinrx_test::CfgPass p("P");
  p.cfg(text);
  // Fills the arrays with a nonzero byte, so a word the pass forgets to set does not pass for a
  // zero.
  p.host().fill(0x3C);
  ASSERT_EQ(p.run(1), 0) << p.out();
  KinCfg& v = p.v();
  ASSERT_EQ(*v.NRXN, 3);
  // The reversible shift is one reaction with its ordinal.
  EXPECT_EQ(*v.NREV, 1);
  EXPECT_EQ((V{v.RXNREC(5, 1), v.RXNREC(5, 2), v.RXNREC(5, 3)}), (V{0, 1, 0}));
  EXPECT_EQ(*v.NXRATE, 3);
  // CH4 + H2O: reactant sum 2 over two entries; CO + 3 H2: 4.
  EXPECT_EQ((V{v.RXNREC(12, 1), v.RXNREC(12, 2), v.RXNREC(12, 3)}), (V{2, 2, 4}));
  EXPECT_EQ(v.RXNREC(13, 2), 2);
  // Pairs (3, Sulfur), (3, Coke), (2, Sulfur), (2, Coke), (1, Coke).
  EXPECT_EQ(act_pairs().count, 5);
  EXPECT_EQ(*v.NACTPT, 4);
  EXPECT_EQ((V{v.RXNREC(23, 1), v.RXNREC(23, 2), v.RXNREC(23, 3)}), (V{1, 2, 3}));
  EXPECT_EQ(ivec(v.ACTPTR, 1, 4), (V{1, 2, 4, 6}));
  EXPECT_EQ(ivec(v.ACTLST, 1, 5), (V{1, 1, 2, 1, 2}));
  EXPECT_EQ((V{v.ACTTAB(1, 1), v.ACTTAB(2, 1), v.ACTTAB(3, 1), v.ACTTAB(4, 1)}), (V{2, 3, 1, 1}));
  // Class 1 uses three parameters, so class 2 starts its own at 1 + 3 = 4.
  EXPECT_EQ((V{v.ACTTAB(1, 2), v.ACTTAB(2, 2), v.ACTTAB(3, 2), v.ACTTAB(4, 2)}), (V{1, 1, 2, 4}));
  // User kinetics: class 1 has the one user reaction, class 2 none.
  const auto& u = v.USRCLS;
  EXPECT_EQ(u(1, 1), 1);
  EXPECT_EQ(u(1, 2), 0);
  EXPECT_EQ(u(3, 0), 2);
  EXPECT_EQ(u(9, 0), 1);
  EXPECT_EQ(u(4, 0), 1 + 3);
  EXPECT_EQ(u(7, 0), 0 + 2);
  EXPECT_EQ(u(10, 0), 0 + 1);
  EXPECT_EQ((V{u(9, 1), u(9, 2), u(10, 1), u(10, 2)}), (V{1, 2, 1, 1}));
  EXPECT_EQ(*v.USRCNT2, 1);
  EXPECT_EQ(std::string(ftrim(v.USRNAM2(1), 18)), "RATE_B");
  EXPECT_EQ(*v.USRCNT5, 1);
  EXPECT_EQ(v.USRVAL(1), 0.25);
  // The species lists are defined without dynamic equilibrium.
  EXPECT_EQ(v.KDIMS(5), 0);
  // With no radicals counted, all five components go to this list, and equal pointers in EQSRPTR
  // mean empty ranges throughout.
  EXPECT_EQ(ivec(v.PSSSPC, 1, 5), (V{1, 2, 3, 4, 5}));
  EXPECT_EQ(ivec(v.EQSRPTR, 1, 6), (V{1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(p.host().guards_intact());
}

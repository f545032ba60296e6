// Row and nonzero counts of the tube groups by configuration and point,
// as the axial assembly sizes its pattern from them, and the options the
// groups refuse.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "reactors/tube/tube.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"
#include "refhost/unittab.h"

namespace {

using namespace kinrx_test;

// Compares the pattern each tube group reports with expected counts, then one mole balance pattern
// entry by entry, and finally the option check that accepts or refuses a configuration. The first
// two tests set up a single group at a single point and ask only for its pattern, so no state
// values are needed. The last one drives the refusal routine with buffers attached as output units
// and reads the messages back from them.
struct Count {
  const char* name;
  TubeGroupFn fn;
  Cfg cfg;
  fint ncomp;
  fint p;  // 1 first point, 2 interior
  // The expected nonzeros are nnz_base + nnz_per_ncp * NCP. For PFRMAS 261 with two components at
  // an interior point that is 15 + 5 * NCP, so 25 at NCP = 2, the length of the lists in the mole
  // balance test below.
  fint rows, nnz_base, nnz_per_ncp;
};

TEST(TubeGroupCounts, MatchTheLayoutOfEachGroup) {
  const std::vector<Count> table = {
      {"PFRGEO", kinrx::PFRGEO, Cfg(41, 52), 0, 1, 3, 7, 0},
      {"PFRGEO", kinrx::PFRGEO, Cfg(41, 52), 0, 2, 6, 18, 3},
      {"PFRGEO coke 331", kinrx::PFRGEO, Cfg(43, 51, 0, 261, 331), 0, 2, 6, 18, 3},
      {"PFRGEO coke 332", kinrx::PFRGEO, Cfg(43, 51, 0, 261, 332), 0, 1, 3, 8, 0},
      {"PFRGEO coke 332", kinrx::PFRGEO, Cfg(43, 51, 0, 261, 332), 0, 2, 6, 19, 3},
      {"PFRMAS 261", kinrx::PFRMAS, Cfg(41, 52, 0, 261), 2, 1, 0, 0, 0},
      {"PFRMAS 261", kinrx::PFRMAS, Cfg(41, 52, 0, 261), 2, 2, 3, 5 + 2 * 5, 1 + 2 * 2},
      {"PFRMAS 262", kinrx::PFRMAS, Cfg(41, 52, 0, 262), 2, 2, 3, 5 + 2 * 4, 1 + 2 * 1},
      {"PFRMAS 263", kinrx::PFRMAS, Cfg(41, 52, 0, 263), 2, 2, 3, 5 + 2 * 6, 1 + 2 * 3},
      {"PFRMAS 264", kinrx::PFRMAS, Cfg(41, 52, 0, 264), 2, 2, 3, 5 + 2 * 6, 1 + 2 * 3},
      {"PFRMAS 265", kinrx::PFRMAS, Cfg(41, 52, 0, 265), 2, 2, 0, 0, 0},
      {"PFRENE 41", kinrx::PFRENE, Cfg(41, 52), 0, 1, 0, 0, 0},
      {"PFRENE 42", kinrx::PFRENE, Cfg(42, 52), 0, 1, 1, 5, 2},
      {"PFRENE 43", kinrx::PFRENE, Cfg(43, 52), 0, 1, 0, 0, 0},
      {"PFRENE 42", kinrx::PFRENE, Cfg(42, 52), 0, 2, 2, 9, 1},
      {"PFRPRS 52", kinrx::PFRPRS, Cfg(41, 52), 0, 1, 0, 0, 0},
      {"PFRPRS 52", kinrx::PFRPRS, Cfg(41, 52), 0, 2, 1, 6, 1},
      {"PFRPRS 51", kinrx::PFRPRS, Cfg(41, 51), 0, 2, 1, 6, 1},
      {"PFRPRS 56", kinrx::PFRPRS, Cfg(41, 56), 0, 2, 1, 5, 1},
      {"PFRPRS 53", kinrx::PFRPRS, Cfg(41, 53), 0, 2, 0, 0, 0},
      {"TUBPOLY 41", kinrx::TUBPOLY, Cfg(41, 52), 0, 1, 1, 9, 0},
      {"TUBPOLY 42", kinrx::TUBPOLY, Cfg(42, 52), 0, 2, 1, 10, 0},
      {"RADWALL", kinrx::RADWALL, Cfg(43, 52), 0, 1, 12, 54, 0},
      {"RADWALL", kinrx::RADWALL, Cfg(43, 52), 0, 2, 13, 56, 1},
  };
  // Several collocation orders are needed to tell the constant part of a count from the part that
  // grows with NCP; a single order would let an error in one hide in the other.
  for (fint ncp : {1, 2, 10}) {
    for (const Count& c : table) {
      GroupAtPoint gp;
      gp.fn = c.fn;
      gp.proto.cfgopt = c.cfg.view();
      gp.proto.ncomp = c.ncomp;
      // One length serves the whole table because only the counts are compared here, not the
      // column numbers.
      gp.nloc = 40;
      gp.ncp = ncp;
      gp.p = c.p;
      const Pattern pt = gp.pattern();
      EXPECT_EQ(pt.rows, c.rows) << c.name << " point type " << c.p << " NCP " << ncp;
      EXPECT_EQ(pt.nnz, c.nnz_base + c.nnz_per_ncp * ncp) << c.name << " point type " << c.p << " NCP " << ncp;
    }
  }
}

TEST(TubeGroupCounts, MoleBalancePatternOfTwoComponents) {
  // n = 2, NCP = 2, basis 261: the columns of the three rows in order.
  GroupAtPoint gp;
  gp.fn = kinrx::PFRMAS;
  const Cfg cfg(41, 52, 0, 261);
  gp.proto.cfgopt = cfg.view();
  gp.proto.ncomp = 2;
  gp.nloc = 13;
  gp.ncp = 2;
  gp.p = 2;
  const Pattern pt = gp.pattern();
  // A negative entry is a negated local word number and appears NCP = 2 times in its row. The
  // first row has five positive and two negative entries, the two component rows five and four
  // each: 7 + 9 + 9 = 25.
  const std::vector<fint> cols = {13, 12, 10, 11, 1, -1, -1, 13, 12, 10, 6, -6, -6, 1, -1, -1,
                                  13, 12, 11, 7,  -7, -7, 1,  -1, -1};
  const std::vector<fint> rows = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  // The lists are compared in order, so a group that emits the same entries in another sequence
  // fails here although its counts still match.
  EXPECT_EQ(pt.jcol, cols);
  EXPECT_EQ(pt.irow, rows);
}

TEST(TubeOptions, RefusesWhatTheGroupsCannotEvaluate) {
  constexpr fint kStd = 71, kErr = 72;
  struct Row {
    fint cls, phase, kin9;
    bool refused;
    const char* text;
  };
  // Each refused row carries one fault, either the phase or a zero kin9. The accepted rows show
  // that both depend on the class: phase 293 passes for 57 but not for 52, and a zero kin9 passes
  // for 54 but not for 56.
  const Row table[] = {
      {52, 291, 1, false, ""},
      {51, 292, 1, false, ""},
      {56, 291, 0, true, "The tubular reactor model needs the net"},
      {53, 293, 1, true, "be GAS, VAPOR or LIQUID."},
      {52, 293, 1, true, "phase, vapour or liquid: the reactor phase must"},
      {57, 293, 0, true, "The trickle-bed reactor model needs the net"},
      {57, 293, 1, false, ""},
      {54, 293, 0, false, ""},
  };
  for (const Row& r : table) {
    // The units are attached again for every row, since an accepted row that follows a refused one
    // expects empty output.
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    Cfg cfg(41, r.cls);
    cfg.w[28] = r.phase;
    std::array<fint, 15> kin{};
    kin[8] = r.kin9;
    fint nerr = 0;
    const bool refused = kinrx::tube_options_refused(cfg.view(), kinrx::Vec<const fint>(kin.data(), 15), kStd,
                                                     kErr, nerr);
    const std::string out = refhost::unit_buffer(kStd), err = refhost::unit_buffer(kErr);
    EXPECT_EQ(refused, r.refused) << r.cls << " " << r.phase << " " << r.kin9;
    EXPECT_EQ(nerr, r.refused ? 1 : 0);
    if (!r.refused) {
      EXPECT_EQ(out, "");
      continue;
    }
    // The message must reach both units with identical text, so the checks after this one need to
    // look at one of them only.
    EXPECT_EQ(out, err);
    EXPECT_NE(out.find("     +---------------------- ERROR ---------------------+\n"), std::string::npos) << out;
    EXPECT_NE(out.find(r.text), std::string::npos) << out;
  }
  // Both faults at once: two boxes.
  refhost::unit_attach_buffer(kStd);
  refhost::unit_attach_buffer(kErr);
  Cfg cfg(41, 52);
  cfg.w[28] = 293;
  // The zeroed array supplies the second fault through its ninth word, next to the phase set
  // above.
  std::array<fint, 15> kin{};
  fint nerr = 0;
  EXPECT_TRUE(kinrx::tube_options_refused(cfg.view(), kinrx::Vec<const fint>(kin.data(), 15), kStd, kErr, nerr));
  const std::string two = refhost::unit_buffer(kStd);
  int boxes = 0;
  // Counts the boxes by the word in their headings, so a message text that itself contained the
  // word would raise the count. The search resumes one character past each hit, which keeps the
  // loop moving.
  for (std::size_t at = two.find("ERROR"); at != std::string::npos; at = two.find("ERROR", at + 1)) ++boxes;
  EXPECT_EQ(boxes, 2) << two;
}

}  // namespace

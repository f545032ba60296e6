// Reaction lines, product-group lines, the configuration report and the
// kinetic summary file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/rxnline.h"
#include "refhost/unittab.h"

using namespace kinrx;

namespace {

constexpr std::int64_t kOut = 91;

// Lines written to a buffer unit (without their newlines).
std::vector<std::string> lines_of(const std::string& text) {
  // A newline ends a line rather than separating two, so "a\n" gives one line and "a\n\n" gives
  // "a" and an empty line. Empty text gives no lines, and a last line without its newline is still
  // returned.
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find('\n', b);
    if (e == std::string::npos) e = text.size();
    out.push_back(text.substr(b, e - b));
    b = e + 1;
  }
  return out;
}

std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// A small reaction store with its component names, filled directly.
struct Net {
  explicit Net(std::size_t name_len = 32) : nlen(name_len) {}
  // Width of one name element. All names lie end to end in one character array, so component c
  // (from 1) starts at offset (c - 1) * nlen.
  std::size_t nlen;
  std::vector<char> names;
  std::vector<fint> lens;
  // Row pointers, one-based, with one more element than there are reactions: the reactants of
  // reaction k are entries rptr(k) to rptr(k + 1) - 1. After a first reaction A + B => C, rptr is
  // {1, 3} and pptr is {1, 2}.
  std::vector<fint> rptr{1}, pptr{1}, ridx, pidx;
  std::vector<freal> rcoef, pcoef;
  using Terms = std::vector<std::pair<std::string, double>>;

  // Returns the one-based number of a name and adds the name when it is new, so a component used
  // in several reactions keeps one number. The stored length must match as well as the characters;
  // otherwise "A" would be found as the start of "AB".
  fint comp(const std::string& n) {
    for (std::size_t c = 0; c < lens.size(); ++c)
      if (std::string(&names[c * nlen], n.size() < nlen ? n.size() : nlen) == n.substr(0, nlen) &&
          lens[c] == static_cast<fint>(n.size()))
        return static_cast<fint>(c + 1);
    names.resize(names.size() + nlen, ' ');
    // The element was just filled with blanks, so a short name is blank-padded and a long one is
    // cut at nlen. The length pushed next is the full one and can therefore exceed the element.
    std::memcpy(&names[names.size() - nlen], n.data(), n.size() < nlen ? n.size() : nlen);
    lens.push_back(static_cast<fint>(n.size()));
    return static_cast<fint>(lens.size());
  }
  void rxn(const Terms& r, const Terms& p) {
    for (auto& [n, v] : r) { ridx.push_back(comp(n)); rcoef.push_back(v); }
    for (auto& [n, v] : p) { pidx.push_back(comp(n)); pcoef.push_back(v); }
    // The new pointer is one past the last entry, which closes this reaction and opens the next.
    // An empty reaction repeats the previous pointer and so has no terms.
    rptr.push_back(static_cast<fint>(ridx.size()) + 1);
    pptr.push_back(static_cast<fint>(pidx.size()) + 1);
  }
  // Built from the vector's current data pointer and size, so views are made at the call, after
  // the last component or reaction has been added; growing the vector may move its data.
  template <class T>
  static Vec<T> view(std::vector<T>& v) { return Vec<T>(v.data(), static_cast<fint>(v.size())); }
  RxnStoreView store() {
    return {view(rptr), view(pptr), view(ridx), view(pidx), view(rcoef), view(pcoef)};
  }
  NameView nm() { return {StrArr(names.data(), nlen, static_cast<fint>(lens.size())), view(lens)}; }
};

// One expected layout: the record words and terms that go in, and the complete lines that must
// come out, including the trailing blank.
struct LineCase {
  const char* what;
  fint w1, w2, w5;  // record words 1, 2 and 5
  fint irxn;
  Net::Terms r, p;
  std::vector<std::string> want;
};

// Filler names that push the next term to a known column, so that one character more or less in
// that term decides whether the line wraps.
std::string A30 = rep('A', 30), B20 = rep('B', 20);

std::vector<LineCase> line_cases() {
  // This prefix is 9 + 30 + 3 + 20 + 3 = 65 columns. Positions are counted after the four-column
  // indent, so the next term starts at 65 - 4 + 1 = 62. A 13-character name without coefficient
  // then reaches 62 + 13 = 75 and wraps, while one of 12 characters stays. W is the width of the
  // printed coefficient with its star: 2 for "2*", 6 for "0.500*".
  const std::string pre = "    1 .. " + A30 + " + " + B20 + " + ";
  return {
      {"irreversible", 1, 101, 0, 7, {{"A", 1}, {"B", 2}}, {{"C", 1}}, {"    7 .. A + 2*B => C "}},
      {"reversible", 1, 101, 3, 7, {{"A", 1}, {"B", 2}}, {{"C", 1}}, {"    7 .. A + 2*B <=> C "}},
      {"non-integer", 1, 201, 0, 7, {{"A", 1.5}, {"B", 12.5}}, {{"C", 1}}, {"    7 .. 1.500*A + 12.500*B => 1.000*C "}},
      {"non-integer reversible", 1, 201, 1, 7, {{"A", 1.5}}, {{"C", 0.25}}, {"    7 .. 1.500*A <=> 0.250*C "}},
      {"extended", 2, 411, 2, 7, {{"A", 3}, {"B", 1}}, {{"C", 0.5}}, {"    7 .. x*A , x*B => x*C "}},
      {"fractional product, truncated reactant", 1, 101, 0, 7, {{"A", 2.7}}, {{"C", 0.5}}, {"    7 .. 2*A => 0.500*C "}},
      {"two-digit coefficients", 1, 101, 0, 7, {{"A", 12}}, {{"C", 3}, {"D", 12.5}}, {"    7 .. 12*A => 3*C + 12.500*D "}},
      {"number 9", 1, 101, 0, 9, {{"A", 1}}, {{"C", 1}}, {"    9 .. A => C "}},
      {"number 10", 1, 101, 0, 10, {{"A", 1}}, {{"C", 1}}, {"    10 .. A => C "}},
      {"number 100", 1, 101, 0, 100, {{"A", 1}}, {{"C", 1}}, {"    100 .. A => C "}},
      {"number 1000", 1, 101, 0, 1000, {{"A", 1}}, {{"C", 1}}, {"    1000 .. A => C "}},
      {"number 10000 overflows its field", 1, 101, 0, 10000, {{"A", 1}}, {{"C", 1}}, {"    **** .. A => C "}},
      // pos + LEN + W >= 75 wraps; the third reactant is tested at pos 62.
      {"wrap W=0 at 75", 1, 101, 0, 1, {{A30, 1}, {B20, 1}, {rep('C', 13), 1}}, {{"D", 1}},
       {pre + " ", rep(' ', 8) + rep('C', 13) + " => D "}},
      {"no wrap W=0 at 74; the arrow stays, the product wraps", 1, 101, 0, 1,
       {{A30, 1}, {B20, 1}, {rep('C', 12), 1}}, {{"D", 1}}, {pre + rep('C', 12) + " =>  ", rep(' ', 8) + "D "}},
      {"wrap W=2 at 75", 1, 101, 0, 1, {{A30, 1}, {B20, 1}, {rep('C', 11), 2}}, {{"D", 1}},
       {pre + " ", rep(' ', 8) + "2*" + rep('C', 11) + " => D "}},
      {"no wrap W=2 at 74", 1, 101, 0, 1, {{A30, 1}, {B20, 1}, {rep('C', 10), 2}}, {{"D", 1}},
       {pre + "2*" + rep('C', 10) + " =>  ", rep(' ', 8) + "D "}},
      {"wrap W=3 at 75", 1, 101, 0, 1, {{A30, 1}, {B20, 1}, {rep('C', 10), 12}}, {{"D", 1}},
       {pre + " ", rep(' ', 8) + "12*" + rep('C', 10) + " => D "}},
      {"no wrap W=3 at 74", 1, 101, 0, 1, {{A30, 1}, {B20, 1}, {rep('C', 9), 12}}, {{"D", 1}},
       {pre + "12*" + rep('C', 9) + " =>  ", rep(' ', 8) + "D "}},
      // Products after "A => " : the second product is tested at pos 44.
      {"wrap W=6 at 75", 1, 101, 0, 1, {{"A", 1}}, {{A30, 1}, {rep('P', 25), 0.5}},
       {"    1 .. A => " + A30 + " +  ", rep(' ', 8) + "0.500*" + rep('P', 25) + " "}},
      {"no wrap W=6 at 74", 1, 101, 0, 1, {{"A", 1}}, {{A30, 1}, {rep('P', 24), 0.5}},
       {"    1 .. A => " + A30 + " + 0.500*" + rep('P', 24) + " "}},
      {"wrap W=7 at 75", 1, 101, 0, 1, {{"A", 1}}, {{A30, 1}, {rep('P', 24), 12.5}},
       {"    1 .. A => " + A30 + " +  ", rep(' ', 8) + "12.500*" + rep('P', 24) + " "}},
      {"no wrap W=7 at 74", 1, 101, 0, 1, {{"A", 1}}, {{A30, 1}, {rep('P', 23), 12.5}},
       {"    1 .. A => " + A30 + " + 12.500*" + rep('P', 23) + " "}},
      // Non-integer: pos + LEN >= 69; the second term is tested at pos 45.
      {"non-integer wrap at 69", 1, 201, 0, 1, {{A30, 1.5}, {rep('B', 24), 1.5}}, {{"D", 1}},
       {"    1 .. 1.500*" + A30 + " +  ", rep(' ', 8) + "1.500*" + rep('B', 24) + " => 1.000*D "}},
      {"non-integer no wrap at 68", 1, 201, 0, 1, {{A30, 1.5}, {rep('B', 23), 1.5}}, {{"D", 1}},
       {"    1 .. 1.500*" + A30 + " + 1.500*" + rep('B', 23) + " =>  ", rep(' ', 8) + "1.000*D "}},
      // Extended: pos + LEN >= 73; the second term is tested at pos 41.
      {"extended wrap at 73", 2, 601, 0, 1, {{A30, 1}, {rep('B', 32), 1}}, {{"D", 1}},
       {"    1 .. x*" + A30 + " ,  ", rep(' ', 8) + "x*" + rep('B', 32) + " => x*D "}},
      {"extended no wrap at 72", 2, 601, 0, 1, {{A30, 1}, {rep('B', 31), 1}}, {{"D", 1}},
       {"    1 .. x*" + A30 + " , x*" + rep('B', 31) + " =>  ", rep(' ', 8) + "x*D "}},
  };
}

// Prints reaction irxn of the store and returns its lines. The record has 24 words, counted from 1
// by the routine, so words 1, 2 and 5 are elements 0, 1 and 4; the others stay 0.
std::vector<std::string> run_line(Net& n, fint irxn, fint w1, fint w2, fint w5) {
  std::vector<fint> rec(24, 0);
  rec[0] = w1;
  rec[1] = w2;
  rec[4] = w5;
  // The whole buffer is compared afterwards, so it is attached anew for each call and must hold
  // this call's lines only.
  refhost::unit_attach_buffer(kOut);
  RXNLINE(irxn, n.store(), n.nm(), Vec<fint>(rec.data(), 24), kOut);
  return lines_of(refhost::unit_buffer(kOut));
}

}  // namespace

TEST(ReactionLine, TermsArrowsNumbersAndWrapThresholds) {
  for (const LineCase& c : line_cases()) {
    Net n;
    // The reaction is the store's last: the ones before it are empty.
    if (c.irxn < 20)
      for (fint k = 1; k < c.irxn; ++k) n.rxn({}, {});
    // Numbers such as 10000 would need thousands of empty reactions in front. run_line cannot be
    // used here because it takes the store's views as they are, with the first pointer at index 1.
    if (c.irxn >= 20) {
      // Large numbers: one reaction, the store views start at the number.
      n.rxn(c.r, c.p);
      std::vector<fint> rp = n.rptr, pp = n.pptr;
      RxnStoreView s = n.store();
      // The third argument is the index of the first element: for reaction 100 the two pointers
      // answer to indices 100 and 101, although the store holds a single reaction.
      s.rptr = Vec<fint>(rp.data(), 2, c.irxn);
      s.pptr = Vec<fint>(pp.data(), 2, c.irxn);
      std::vector<fint> rec(24, 0);
      rec[0] = c.w1;
      rec[1] = c.w2;
      rec[4] = c.w5;
      refhost::unit_attach_buffer(kOut);
      RXNLINE(c.irxn, s, n.nm(), Vec<fint>(rec.data(), 24), kOut);
      EXPECT_EQ(lines_of(refhost::unit_buffer(kOut)), c.want) << c.what;
      continue;
    }
    n.rxn(c.r, c.p);
    EXPECT_EQ(run_line(n, c.irxn, c.w1, c.w2, c.w5), c.want) << c.what;
  }
}

TEST(ReactionLine, LongNamesAndBadIndicesStayInsideTheLine) {
  // Names of 40 characters with stated lengths beyond the element length:
  // each name is cut to 32 characters and no line exceeds 4 + 80 columns.
  Net n(40);
  Net::Terms r, p;
  // Coefficients run from 1 to 12 here and from 0.5 to 11.5 for the products, so bare names, one-
  // and two-digit integers and three-decimal forms all pass through the wrapping of one reaction.
  for (int k = 0; k < 12; ++k) r.push_back({rep(static_cast<char>('A' + k), 40), 1.0 + k});
  for (int k = 0; k < 12; ++k) p.push_back({rep(static_cast<char>('a' + k), 40), 0.5 + k});
  n.rxn(r, p);
  for (auto& l : n.lens) l = 99;
  const auto out = run_line(n, 1, 1, 101, 1);
  ASSERT_GT(out.size(), 4u);
  for (const auto& l : out) {
    EXPECT_LE(l.size(), 84u) << l;
    // A run of 33 equal letters would mean that the cut at 32 had not been applied to the first
    // name.
    EXPECT_EQ(l.find(rep('A', 33)), std::string::npos) << l;
  }
  EXPECT_NE(out[0].find(rep('A', 32) + " + "), std::string::npos) << out[0];

  // A component index outside the name list gives a blank name; a pointer
  // past the lists ends the reaction's terms there.
  Net m;
  m.rxn({{"A", 1}, {"B", 1}}, {{"C", 1}});
  // Only three components exist, so entry 77 has no name, yet its separator is still printed: "A +
  // " is followed directly by " => ".
  m.ridx[1] = 77;
  // The pointer claims products 1 to 49 while the list holds one, so only C may be printed.
  m.pptr[1] = 50;
  EXPECT_EQ(run_line(m, 1, 1, 101, 0), std::vector<std::string>{"    1 .. A +  => C "});
}

namespace {

// Reaction 2 of a store is group-extended with products C, D, E; its
// first product entry is at group position 3 (positions 1 and 2 belong
// to an earlier reaction and name group 1 with other products).
struct Groups {
  Net n;
  // exgptr is indexed by product entry and points into exgidx (group number) and exgmul
  // (multiplicity). Entry 3 (C) owns element 3: group 1, once. Entry 4 (D) owns elements 4 and 5:
  // group 1 twice and group 2 twelve times. Entry 5 (E) owns element 6: group 2, once. This gives
  // C + 2.00*D and 12.00*D + E.
  std::vector<fint> exgptr{1, 2, 3, 4, 6, 7}, exgidx{1, 1, 1, 1, 2, 2};
  std::vector<freal> exgmul{3.0, 3.0, 1.0, 2.0, 12.0, 1.0};
  // Number of groups for each extended slot, selected by iext; slot 2 has the two groups used
  // here.
  std::vector<fint> extngr{1, 2};
  std::vector<freal> gfrac{0.25, 0.75};
  Groups() {
    n.rxn({{"A", 1}}, {{"X", 1}, {"Y", 1}});
    n.rxn({{"A", 1}}, {{"C", 1}, {"D", 1}, {"E", 1}});
  }
  GroupView gv() { return {Net::view(exgptr), Net::view(exgidx), Net::view(exgmul), Net::view(extngr)}; }
  // Always prints for reaction 2. igrp 0 asks for all groups under a heading, another value for
  // that group alone without one. igp is the group position of the reaction's first product, so it
  // has to change together with the products stored before it.
  std::vector<std::string> run(fint igrp, bool lfrac, fint iext = 2, fint igp = 3) {
    refhost::unit_attach_buffer(kOut);
    PGRPSUM(2, iext, igrp, Net::view(n.pptr), Net::view(n.pidx), igp, gv(), n.nm(), lfrac, Net::view(gfrac), kOut);
    return lines_of(refhost::unit_buffer(kOut));
  }
};

}  // namespace

TEST(ProductGroups, BothLineFormsAndMultiplicities) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    fint igrp;
    bool lfrac;
    fint iext;
    V want;
  };
  const Case cases[] = {
      {"all groups", 0, false, 2,
       {"", "      Product Group Summary", "", "         1 .. ( C + 2.00*D )", "         2 .. ( 12.00*D + E )"}},
      {"all groups with fractions", 0, true, 2,
       {"", "      Product Group Summary", "", "         1 .. 0.2500*( C + 2.00*D )",
        "         2 .. 0.7500*( 12.00*D + E )"}},
      {"one group, no heading", 2, false, 2, {"         2 .. ( 12.00*D + E )"}},
      {"slot without groups: heading only", 0, false, 3, {"", "      Product Group Summary", ""}},
  };
  for (const Case& c : cases) {
    Groups g;
    // Adds a slot 3 with no groups, which the last case selects; the other cases use slot 2 and
    // are not affected.
    g.extngr.push_back(0);
    EXPECT_EQ(g.run(c.igrp, c.lfrac, c.iext), c.want) << c.what;
  }
}

TEST(ProductGroups, LongGroupContinuesUnderItsFirstTerm) {
  // Twelve products of 10-character names, multiplicity 2: terms of 18
  // columns, four to a buffer of 80.
  Groups g;
  Net& n = g.n;
  // Replaces the reactions made by the constructor. An empty reaction 1 keeps the tested one at
  // number 2, and its products now start at group position 1, which is why run is called with igp
  // 1.
  n = Net();
  std::vector<std::pair<std::string, double>> prods;
  for (int k = 0; k < 12; ++k) prods.push_back({"COMPONENT" + std::string(1, static_cast<char>('A' + k)), 1});
  n.rxn({}, {});
  n.rxn({{"A", 1}}, prods);
  g.exgptr.clear();
  g.exgidx.clear();
  g.exgmul.clear();
  for (int k = 0; k < 12; ++k) {
    g.exgptr.push_back(k + 1);
    g.exgidx.push_back(1);
    g.exgmul.push_back(2.0);
  }
  // Closing pointer: it ends the element list of the twelfth product at 12.
  g.exgptr.push_back(13);
  g.extngr = {1};
  const auto out = g.run(1, false, 1, 1);
  auto term = [&](int k) { return "2.00*" + prods[static_cast<std::size_t>(k)].first; };
  auto four = [&](int k0) { return term(k0) + " + " + term(k0 + 1) + " + " + term(k0 + 2) + " + " + term(k0 + 3); };
  const std::vector<std::string> want = {
      "         1 .. ( " + four(0) + " +",
      rep(' ', 16) + four(4) + " +",
      rep(' ', 16) + four(8) + " )",
  };
  EXPECT_EQ(out, want);
}

// ---- The configuration report and the kinetic summary file ------------

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/reader.h"
#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/kincfg_host.h"
#include "support/cfgpass.h"

namespace {

// Reads in binary so that line ends are kept as written. A file that cannot be opened gives an
// empty string, which expect_golden reports as a missing golden file.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(KINRX_FIXTURES) / "report" / name;
}

// Compares text with a golden file; KINRX_UPDATE_GOLDEN=1 rewrites it.
void expect_golden(const std::string& text, const std::string& name) {
  const auto path = fixture(name);
  // The temporary stream is closed at the end of this statement, so the rewritten file is complete
  // when it is read back below.
  if (std::getenv("KINRX_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
  const std::string want = slurp(path);
  ASSERT_FALSE(want.empty()) << "missing golden file " << path;
  const auto got_lines = lines_of(text), want_lines = lines_of(want);
  // Compares the common lines first, so a failure names the first line that differs; the line
  // counts are checked only after that.
  for (std::size_t i = 0; i < got_lines.size() && i < want_lines.size(); ++i)
    ASSERT_EQ(got_lines[i], want_lines[i]) << name << " line " << i + 1;
  EXPECT_EQ(got_lines.size(), want_lines.size()) << name;
}

}  // namespace

TEST(SummaryFile, WholePassGoldenFiles) {
  // slot: the components the host keeps for mechanism slot 1 (the
  // interpolated components are looked up there).
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"packed_film", {"CH4", "H2O", "CO", "H2", "CO2", "C2H6", "CH3", "H"}},
      {"stirred_tank", {}},
      {"trickle_bed", {}},
  };
  for (const auto& [name, slot] : cases) {
    kinrx_test::CfgPass p(name);
    p.cfg(slurp(fixture(std::string(name) + ".cfg")));
    hint ini = 0;
    QVM_VRNINIT(&ini);  // the host's component data, loaded before the pass
    for (std::size_t i = 0; i < slot.size(); ++i) {
      hint ierr = 0;
      // The name is passed without a terminating zero, so its length goes along as the last
      // argument.
      QVM_COMPLOAD(slot[i].data(), &p.v().SLOTCID(static_cast<fint>(i + 1), 1), &ierr, slot[i].size());
    }
    p.v().SLOTDIMS(1, 1) = static_cast<fint>(slot.size());
    EXPECT_EQ(p.run(1), 0) << name << "\n" << p.out();
    expect_golden(slurp(p.dir() / (std::string(name) + ".kin")), std::string(name) + ".kin");
  }
}

TEST(SummaryFile, ExistingFileIsNotReplaced) {
  kinrx_test::CfgPass p("exists");
  p.cfg(slurp(fixture("trickle_bed.cfg")));
  p.write("exists.kin", "old summary\n");
  // An existing summary makes the pass end with one error. The old content must survive, and the
  // same message box must appear on both message units.
  EXPECT_EQ(p.run(1), 1);
  EXPECT_EQ(slurp(p.dir() / "exists.kin"), "old summary\n");
  const std::string box =
      "\n"
      "     +---------------------- ERROR ---------------------+\n"
      "\n"
      "       Opening \"exists\" kinetic summary file for write.\n"
      "\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(p.err(), box);
  EXPECT_EQ(p.out(), box);
}

namespace {

// A configuration filled directly: a batch class (no statement selects
// it) with the stores that a pass cannot fill here.
struct Filled {
  // Must stay declared before a, because a refers to views owned by h and members are initialised
  // in declaration order.
  refhost::KinCfgHost h{20, 4};
  KinCfg& a = h.v();
  std::filesystem::path dir;

  static void blank(const StrArr& s) { std::memset(s.p, ' ', s.len * static_cast<std::size_t>(s.n)); }
  static void put(const StrArr& s, fint i, std::string_view v) { fassign(s(i), s.len, v); }

  Filled() {
    static int seq = 0;
    // The process number separates test processes running at the same time, and the counter
    // separates objects within one process.
    dir = std::filesystem::temp_directory_path() /
          ("kinrx-rpt-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    std::filesystem::create_directories(dir);
    h.set_dir(dir.string() + "/", 200);
    h.set_name("batch");
    h.fill(0);
    // Has to follow fill(0), which leaves zero bytes in the character arrays; names that are not
    // set below should read as blanks.
    for (StrArr s : {a.SUMNAM, a.RXNNAM, a.PSSNAM, a.EQLNAM, a.ACTNAM, a.INTCNAM, a.MECHNAM}) blank(s);
    *a.LUSTD = kinrx_test::kStd;
    *a.LUERR = kinrx_test::kErr;
    refhost::unit_attach_buffer(kinrx_test::kStd);
    refhost::unit_attach_buffer(kinrx_test::kErr);
    *a.IMECH = 0;
    put(a.MECHNAM, 1, "SLOT1");
    fassign(reader().sysid, sizeof reader().sysid, "SYS-A");
    // reader() is state outside this object, so the destructor sets incmat back to 0 for the tests
    // that follow.
    reader().incmat = -1;

    // Components: CH3 is the scaling radical, H another radical, CO2 a
    // component named with a prefix.
    hint ini = 0;
    QVM_VRNINIT(&ini);
    // The position in this list is the component number used in every term below: 1 is CH4, 5 is
    // CH3, 7 is CO2. Changing the order changes all the reactions.
    const char* comps[] = {"CH4", "H2O", "CO", "H2", "CH3", "H", "CO2"};
    for (fint c = 1; c <= 7; ++c) {
      hint ierr = 0;
      const std::string_view n = comps[c - 1];
      QVM_COMPLOAD(n.data(), &a.KCOMPID(c), &ierr, n.size());
      EXPECT_EQ(ierr, 0) << n;
      put(a.SUMNAM, c, n);
      a.COMPTAB(1, c) = c == 5 || c == 6 ? 2 : 1;
      a.COMPTAB(8, c) = c <= 4 ? 1 : 0;
    }
    a.KDIMS(1) = 7;
    a.KDIMS(5) = 2;
    a.KINOPT(3) = 5;
    a.KINOPT(2) = 22;
    a.KINOPT(6) = 3;
    a.CFGOPT(1) = 5;
    a.CFGOPT(6) = 62;
    a.CFGOPT(12) = 1;
    a.CFGOPT(5) = 53;
    a.CFGOPT(4) = 43;
    a.CFGOPT(15) = 1;
    a.CFGOPT(2) = 21;
    a.CFGOPT(29) = 293;

    // Integrated reactions: word 1, 2, 3, 5, 6, 24 and the terms.
    struct R {
      const char* name;
      fint w1, w2, w3, w5, w6, w24;
      std::vector<std::pair<fint, double>> r, p;
    };
    // Terms are (component, coefficient) pairs: SR1 reads CH4 + H2O <=> CO + 3*H2. The rows cover
    // integer and non-integer coefficients, two extended reactions (word 1 is 2) and reactions
    // with and without a reverse (word 5).
    const R rx[] = {
        {"SR1", 4, 101, 0, 1, 1, 241, {{1, 1}, {2, 1}}, {{3, 1}, {4, 3}}},
        {"NI", 1, 201, 0, 2, 0, 241, {{3, 1.5}, {2, 0.5}}, {{7, 1.25}, {4, 1}}},
        {"EX1", 2, 411, 0, 0, 0, 241, {{1, 1}, {2, 1}}, {{3, 1}, {4, 1}}},
        {"EX2", 2, 421, 0, 0, 0, 241, {{3, 1}, {2, 1}}, {{7, 1}, {4, 1}}},
        {"UK", 1, 101, 2, 0, 0, 242, {{5, 1}, {4, 1}}, {{1, 1}, {6, 1}}},
        {"UKR", 1, 101, 1, 3, 0, 242, {{6, 1}, {1, 1}}, {{5, 1}, {4, 1}}},
    };
    fint kr = 1, kp = 1, n = 0;
    for (const R& x : rx) {
      ++n;
      put(a.RXNNAM, n, x.name);
      a.RXNREC(1, n) = x.w1;
      a.RXNREC(2, n) = x.w2;
      a.RXNREC(3, n) = x.w3;
      a.RXNREC(5, n) = x.w5;
      a.RXNREC(6, n) = x.w6;
      // Yields 1, 0, 2, 0, 1, 2 for the six reactions, so each of the three values occurs twice.
      a.RXNREC(22, n) = n % 3 == 0 ? 2 : n % 2;
      a.RXNREC(24, n) = x.w24;
      a.INTRPTR(n) = kr;
      a.INTPPTR(n) = kp;
      for (auto [c, v] : x.r) { a.INTRIDX(kr) = c; a.INTRCOEF(kr++) = v; }
      for (auto [c, v] : x.p) { a.INTPIDX(kp) = c; a.INTPCOEF(kp++) = v; }
      a.RXNLNA(n) = 10.0 + 0.5 * static_cast<double>(n);
      a.RXNEA(n) = 85000.0 + static_cast<double>(n);
    }
    // Closes the last reaction: with two terms on each side of six reactions both pointers end at
    // 13. The counts set next must agree with the table: three rows have a nonzero word 5 and two
    // have word 1 equal to 2.
    a.INTRPTR(n + 1) = kr;
    a.INTPPTR(n + 1) = kp;
    *a.NRXN = n;
    *a.NREV = 3;
    *a.NRXDIR = 9;
    *a.NEXT = 2;
    // Activity: reaction 1 in classes 1 and 3.
    *a.NACTCL = 3;
    put(a.ACTNAM, 1, "DEACT");
    put(a.ACTNAM, 2, "POISON");
    put(a.ACTNAM, 3, "AGING");
    for (fint k = 1; k <= 3; ++k) a.ACTTAB(1, k) = k;
    a.RXNREC(23, 1) = 1;
    // Reaction 1 owns list entries 1 to 2, which hold classes 1 and 3, so DEACT and AGING are
    // listed for it but POISON is not.
    a.ACTPTR(1) = 1;
    a.ACTPTR(2) = 3;
    a.ACTLST(1) = 1;
    a.ACTLST(2) = 3;
    // Dynamic equilibrium: CH3 => H, the forward reaction used as ratio.
    *a.NPSS = 1;
    put(a.PSSNAM, 1, "DYN1");
    a.PSSRPTR(1) = a.PSSPPTR(1) = 1;
    a.PSSRPTR(2) = a.PSSPPTR(2) = 2;
    a.PSSRIDX(1) = 5;
    a.PSSPIDX(1) = 6;
    a.PSSRCOEF(1) = a.PSSPCOEF(1) = 1.0;
    a.PSSREC(1, 1) = 4;
    a.PSSREC(2, 1) = 101;
    // Equilibrium ratio: CH4 + H2O => CO + H2.
    *a.NEQL = 1;
    put(a.EQLNAM, 1, "EQ1");
    eql({1, 2}, {3, 4});
    a.EQLREC(1, 1) = 1;
    a.EQLREC(2, 1) = 101;
    // Splines and the interpolation point.
    *a.NSPL = 2;
    const double loc[] = {0.0, 0.5, 1.0};
    // Locations are indexed from 0, so two splines have three of them. The orders come out as 3, 2
    // and 1, and the interpolation point 0.25 lies within the first spline.
    for (fint i = 0; i <= 2; ++i) {
      a.SPLLOC(i) = loc[i];
      a.SPLORD(i) = 3 - i;
    }
    *a.NINTP = 1;
    a.INTPLOC(1) = 0.25;
    a.NINTC(1) = 2;
    put(a.INTCNAM, 1, "CH4");
    put(a.INTCNAM, 2, "H2");
  }
  ~Filled() {
    reader().incmat = 0;
    // With an error code, a directory that cannot be removed does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Sets the terms of equilibrium 1, all with coefficient 1. It may be called again to replace
  // them: the pointers are rewritten, so entries left from a longer list fall outside the range.
  void eql(const std::vector<fint>& r, const std::vector<fint>& p) {
    a.EQLRPTR(1) = a.EQLPPTR(1) = 1;
    a.EQLRPTR(2) = static_cast<fint>(r.size()) + 1;
    a.EQLPPTR(2) = static_cast<fint>(p.size()) + 1;
    for (std::size_t k = 0; k < r.size(); ++k) { a.EQLRIDX(static_cast<fint>(k + 1)) = r[k]; a.EQLRCOEF(static_cast<fint>(k + 1)) = 1; }
    for (std::size_t k = 0; k < p.size(); ++k) { a.EQLPIDX(static_cast<fint>(k + 1)) = p[k]; a.EQLPCOEF(static_cast<fint>(k + 1)) = 1; }
  }
  fint run() {
    *a.NERR = 0;
    // The error count is cleared first, so the value returned belongs to this report alone.
    KINSUMRPT(a, reader(), *a.NERR);
    return *a.NERR;
  }
  std::string kin() const { return slurp(dir / "batch.kin"); }
};

}  // namespace

TEST(SummaryFile, FilledStoresGoldenFile) {
  Filled f;
  ASSERT_EQ(f.run(), 0) << refhost::unit_buffer(kinrx_test::kErr);
  expect_golden(f.kin(), "batch_class.kin");
  EXPECT_TRUE(f.h.guards_intact());
}

TEST(SummaryFile, EquilibriumLabelNeverStartsBeforeColumnOne) {
  // Three products of 32 characters: the numerator takes two lines and the
  // bar nearly the whole width, so the label goes to column 1 and the bar
  // starts in column 13.
  Filled f;
  // Components 1 to 3 become 32 letters L, M and N. In brackets each takes 36 columns: two with a
  // blank between need 73 and fit in 80, while three would need 110, hence the two numerator
  // lines.
  for (fint c = 1; c <= 3; ++c) Filled::put(f.a.SUMNAM, c, rep(static_cast<char>('K' + c), 32));
  f.eql({4}, {1, 2, 3});
  ASSERT_EQ(f.run(), 0);
  const auto out = lines_of(f.kin());
  std::size_t bar = 0;
  bool expressions = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].find("EQUILIBRIUM RATIO EXPRESSIONS") != std::string::npos) expressions = true;
    if (out[i].find("REACTION MECHANISM INCIDENCE MATRIX") != std::string::npos) expressions = false;
    // The width limit is checked only between the two section headings, since it applies to the
    // expressions and not to the rest of the report.
    if (expressions) {
      EXPECT_LE(out[i].size(), 80u) << i + 1 << ": " << out[i];
    }
    if (out[i].rfind("Keq(", 0) == 0) bar = i;
  }
  // Catches a label that was not found, which leaves bar at 0, and keeps the indices bar - 2 and
  // bar - 1 valid.
  ASSERT_GT(bar, 2u);
  EXPECT_EQ(out[bar], "Keq(  1) =  " + rep('-', 68));
  const std::string n1 = "[ " + rep('L', 32) + " ] [ " + rep('M', 32) + " ]";
  const std::string n2 = "[ " + rep('N', 32) + " ]";
  // Each part is centred in 80 columns with the odd column on the right: (80 - 73) / 2 = 3 blanks
  // here, 22 for the second line and 37 for "[ H2 ]" under the bar.
  EXPECT_EQ(out[bar - 2], rep(' ', (80 - static_cast<int>(n1.size())) / 2) + n1);
  EXPECT_EQ(out[bar - 1], rep(' ', (80 - static_cast<int>(n2.size())) / 2) + n2);
  EXPECT_EQ(out[bar + 1], rep(' ', (80 - 6) / 2) + "[ H2 ]");
}

TEST(SummaryFile, CloseFailureIsCountedAfterTheReport) {
  Filled f;
  refhost::FaultGuard g;
  // Makes the next QVM_CLOSE fail. The run then counts one error and writes the same box to both
  // units.
  refhost::fail_next("QVM_CLOSE");
  EXPECT_EQ(f.run(), 1);
  const std::string box =
      "\n"
      "     +---------------------- ERROR ---------------------+\n"
      "\n"
      "       Closing \"batch\" kinetic summary file.\n"
      "\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(refhost::unit_buffer(kinrx_test::kStd), box);
  EXPECT_EQ(refhost::unit_buffer(kinrx_test::kErr), box);
}

TEST(SummaryFile, ExamplesPassTheCheckAndWriteTheirSummaries) {
  const std::pair<const char*, const char*> examples[] = {{"steam-reformer", "reformer"},
                                                          {"stirred-tank", "esterification"}};
  for (const auto& [folder, name] : examples) {
    kinrx_test::CfgPass p(name);
    const auto src = std::filesystem::path(KINRX_SOURCE_DIR) / "examples" / folder;
    // Copies only the .cfg and .mch inputs, so the pass writes its summary into its own directory
    // and not into the examples. The summary takes its name from the pass, which differs from the
    // folder name.
    for (const auto& e : std::filesystem::directory_iterator(src))
      if (e.path().extension() == ".cfg" || e.path().extension() == ".mch")
        p.write(e.path().filename().string(), slurp(e.path()));
    EXPECT_EQ(p.run(1), 0) << folder << "\n" << p.out();
    const std::string kin = slurp(p.dir() / (std::string(name) + ".kin"));
    EXPECT_NE(kin.find("REACTION NETWORK CONFIGURATION REPORT"), std::string::npos) << folder;
    EXPECT_NE(kin.find(" + THERMO OPTIONS SUMMARY ..."), std::string::npos) << folder;
  }
}

TEST(SummaryFile, LongActivityListContinuesUnderItsFirstName) {
  // Five classes of 20 characters: three fit the 80-column text, the rest
  // continue on a second line under the first name.
  Filled f;
  *f.a.NACTCL = 5;
  for (fint k = 1; k <= 5; ++k) {
    Filled::put(f.a.ACTNAM, k, rep(static_cast<char>('P' + k), 20));
    f.a.ACTTAB(1, k) = 1;
    f.a.ACTLST(k) = k;
  }
  // Extends the list of reaction 1 to entries 1 to 5, so that it carries all five classes.
  f.a.ACTPTR(2) = 6;
  ASSERT_EQ(f.run(), 0);
  const auto out = lines_of(f.kin());
  const std::string head = " Associated Activity Classes: ";
  // The names are written in a field of 80 columns after the 30-column heading. Three names with
  // commas take 65 columns; a fourth would bring the text to 86 or more.
  auto pad = [](std::string s) { return s + rep(' ', 80 - static_cast<int>(s.size())); };
  const std::string first = rep('Q', 20) + ", " + rep('R', 20) + ", " + rep('S', 20) + ",";
  const std::string second = rep('T', 20) + ", " + rep('U', 20);
  bool found = false;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i].rfind(head + rep('Q', 20), 0) != 0) continue;
    found = true;
    EXPECT_EQ(out[i], head + pad(first));
    EXPECT_EQ(out[i + 1], rep(' ', 30) + pad(second));
    EXPECT_EQ(out[i + 2], "    1 .. CH4 + H2O <=> CO + 3*H2 ");
  }
  EXPECT_TRUE(found);
}

// The reaction statement parser on token tables: lists, coefficients,
// names, qualifiers, product groups and every error box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/rxn_harness.h"
#include "config/rxnparse.h"
#include "refhost/tokenize.h"

using namespace kinrx;
using rxn_test::first_box;
using rxn_test::Harness;

namespace {

// Reactor components and their positions.
const std::vector<std::string> kComps = {"CH4", "H2O", "CO", "H2", "CO2", "C2H6", "O2"};
// These are 1-based positions in kComps, the same numbers that set_components gives the components
// in KCOMPID, so the two lists must stay in the same order.
enum : fint { CH4 = 1, H2O, CO, H2, CO2, C2H6, O2 };

// A token table built by hand or cut by the host's tokenizer.
struct Table {
  // Tokens lie end to end in fields of RXN_TOKLEN characters, with no separator or terminating
  // null between them.
  std::vector<char> text;
  // One code per token, naming the operator that follows it; OP_END stands on the last token of a
  // statement.
  std::vector<fint> codes;
  // Short tokens are padded with blanks and longer ones are cut at RXN_TOKLEN, so the fields keep
  // their fixed width.
  void add(std::string_view tok, fint code) {
    const std::size_t at = text.size();
    text.resize(at + RXN_TOKLEN, ' ');
    std::memcpy(text.data() + at, tok.data(), tok.size() < RXN_TOKLEN ? tok.size() : RXN_TOKLEN);
    codes.push_back(code);
  }
  // The view points into the two vectors. The table must outlive it, and a later add may move the
  // storage and leave the view dangling.
  RxnTokens view() const { return {text.data(), codes.data(), static_cast<fint>(codes.size())}; }
};

// Cuts a statement with the parser's own operator list, so the codes in the table are the ones
// RXNPARSE expects. The strings in kRxnOps are taken by explicit length rather than up to a null.
Table tokens(const std::string& stmt) {
  std::vector<std::string_view> ops;
  for (int k = 0; k < RXN_NOPS; ++k) ops.emplace_back(kRxnOps[k], static_cast<std::size_t>(kRxnOpLens[k]));
  const refhost::TokenTable t = refhost::tokenize(stmt, ops, 600);
  Table out;
  for (std::size_t i = 0; i < t.tokens.size(); ++i) out.add(t.tokens[i], t.codes[i]);
  return out;
}

// The result of one parse, with the message text copied out so that it can be checked after the
// harness and its buffers are gone.
struct Parsed {
  RxnLists l;
  RxnAttr at;
  fint err = 0;
  std::vector<std::string> box;  // first box on LUSTD
  std::string out, errunit;
  std::vector<fint> r() const { return {l.ridx, l.ridx + l.nr}; }
  std::vector<double> rc() const { return {l.rcoef, l.rcoef + l.nr}; }
  std::vector<fint> p() const { return {l.pidx, l.pidx + l.np}; }
  std::vector<double> pc() const { return {l.pcoef, l.pcoef + l.np}; }
  std::string name() const {
    std::string n(l.name, LEN_RXNNAME);
    // For a wholly blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
    // is an empty string.
    return n.erase(n.find_last_not_of(' ') + 1);
  }
  // Groups of product k (1-based) with their multiplicities.
  std::vector<std::pair<fint, double>> groups(fint k) const {
    std::vector<std::pair<fint, double>> g;
    // Pointers and entries count from 1, hence the j - 1. With gptr starting 1, 3 the first
    // product owns entries 1 and 2; two equal neighbouring pointers mean a product that is in no
    // group.
    for (fint j = l.gptr[k - 1]; j < l.gptr[k]; ++j) g.emplace_back(l.glst[j - 1], l.gmul[j - 1]);
    return g;
  }
};

Parsed parse_table(const Table& t, fint counter = 3) {
  Harness h(kComps);
  Parsed out;
  RxnParseIn in;
  in.line = 17;
  in.file = "T.cfg";
  in.ncomp = h.v().KDIMS(1);
  in.compid = h.v().KCOMPID.p;
  in.counter = counter;
  in.defaults = reader().rxndef;
  in.lustd = rxn_test::kStd;
  in.luerr = rxn_test::kErr;
  RXNPARSE(in, t.view(), out.l, out.at, out.err);
  // The buffers are read after RXNPARSE has returned, and box is then cut from this copy.
  out.out = h.out();
  out.errunit = h.err();
  out.box = first_box(out.out);
  return out;
}

Parsed parse(const std::string& stmt, fint counter = 3) { return parse_table(tokens(stmt), counter); }

using V = std::vector<fint>;
using D = std::vector<double>;

// A species named twice on one side becomes one entry at the place of its first mention, with the
// coefficients added: CH4 + H2O + 0.5*CH4 gives CH4 1 + 0.5 = 1.5, then H2O 1. Species names match
// in either letter case.
TEST(RxnParse, ListsCoefficientsAndMerging) {
  struct Case {
    const char* stmt;
    V r;
    D rc;
    V p;
    D pc;
  } const cases[] = {
      {"CH4 + 2*H2O => CO2 + 4*H2", {CH4, H2O}, {1, 2}, {CO2, H2}, {1, 4}},
      {"CH4 + CH4 => C2H6 + H2", {CH4}, {2}, {C2H6, H2}, {1, 1}},
      {"CH4 + H2O + 0.5*CH4 => CO + H2 + 2*H2", {CH4, H2O}, {1.5, 1}, {CO, H2}, {1, 3}},
      {"ch4 + o2 => co2", {CH4, O2}, {1, 1}, {CO2}, {1}},
      // A comma joins species as "+" does.
      {"CH4, H2O => CO, 3*H2", {CH4, H2O}, {1, 1}, {CO, H2}, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stmt);
    const Parsed p = parse(c.stmt);
    EXPECT_EQ(p.err, 0);
    EXPECT_EQ(p.r(), c.r);
    EXPECT_EQ(p.rc(), c.rc);
    EXPECT_EQ(p.p(), c.p);
    EXPECT_EQ(p.pc(), c.pc);
    EXPECT_EQ(p.l.ngrp, 0);
    // A statement that parses must leave no text at all, not merely an error count of 0.
    EXPECT_TRUE(p.out.empty());
  }
}

TEST(RxnParse, Names) {
  EXPECT_EQ(parse("RX1 : CH4 => CO").name(), "RX1");
  EXPECT_EQ(parse("CH4 => CO", 7).name(), "RXN7");
  EXPECT_EQ(parse("CH4 => CO", 42).name(), "RXN42");
  EXPECT_EQ(parse("CH4 => CO", 9999).name(), "RXN9999");
  // The counter has four columns. 9999 still fits, while a fifth digit turns the number into
  // asterisks, as a Fortran integer field does on overflow.
  EXPECT_EQ(parse("CH4 => CO", 10000).name(), "RXN****");
  // Sixteen letters are cut to the twelve that a reaction name holds, without an error.
  EXPECT_EQ(parse("ABCDEFGHIJKLMNOP : CH4 => CO").name(), "ABCDEFGHIJKL");
  // "A : B => C" takes A as the identifier.
  const Parsed p = parse("CH4 : H2O => CO");
  EXPECT_EQ(p.name(), "CH4");
  EXPECT_EQ(p.r(), V{H2O});
}

// Each case compares the attribute words with a default RxnAttr in which only the named words are
// changed, so a qualifier that also alters another word fails. The first case, with no qualifier,
// ties those defaults to the reader defaults that the harness sets.
TEST(RxnParse, QualifiersSetTheAttributeWords) {
  struct Case {
    const char* quals;
    RxnAttr want;
  };
  // Starts from the default words and lets f change some, so a case lists just the differences.
  auto w = [](auto f) {
    RxnAttr a;
    f(a);
    return a;
  };
  // Order matters for some pairs: HOMO after HETE and XRAT after NOTX restore the default, while
  // REVO after OFF leaves off at 0. DYNE and EQUI together give 4 in either order. In USEREX names
  // the first digit is uexkind and the rest is the class, which is 1 when absent: USEREX17 gives 1
  // and 7, USEREX2 gives 2 and 1.
  const Case cases[] = {
      {"", RxnAttr{}},
      {" : TEMP : HETE", w([](RxnAttr& a) { a.kform = 2; a.hete = 1; })},
      {" : HETE : HOMO", RxnAttr{}},
      {" : EXT1", w([](RxnAttr& a) { a.type = 2; a.tcode = 411; })},
      {" : EXT2", w([](RxnAttr& a) { a.type = 2; a.tcode = 421; })},
      {" : EXTG", w([](RxnAttr& a) { a.type = 2; a.tcode = 601; })},
      {" : USEREX2", w([](RxnAttr& a) { a.type = 2; a.rsrc = 242; a.uexkind = 2; a.uclass = 1; })},
      {" : USEREX17", w([](RxnAttr& a) { a.type = 2; a.rsrc = 242; a.uexkind = 1; a.uclass = 7; })},
      {" : USER12", w([](RxnAttr& a) { a.rsrc = 242; a.uclass = 12; })},
      {" : USER", w([](RxnAttr& a) { a.rsrc = 242; a.uclass = 1; })},
      {" : USER4", w([](RxnAttr& a) { a.rsrc = 242; a.uclass = 4; })},
      {" : NOTX", w([](RxnAttr& a) { a.xrate = 0; })},
      {" : NOTX : XRAT", RxnAttr{}},
      {" : OFF", w([](RxnAttr& a) { a.off = 0; })},
      {" : OFF : REVO", w([](RxnAttr& a) { a.off = 0; })},
      {" : REVO", w([](RxnAttr& a) { a.off = -1; })},
      {" : NGOFF", w([](RxnAttr& a) { a.off = 2; })},
      {" : NGREVO", w([](RxnAttr& a) { a.off = -2; })},
      {" : THIRD", w([](RxnAttr& a) { a.third = 1; })},
      {" : STMR", w([](RxnAttr& a) { a.type = 4; })},
      {" : DYNE", w([](RxnAttr& a) { a.rkind = a.type = a.tcode = 2; })},
      {" : EQUI", w([](RxnAttr& a) { a.rkind = a.type = a.tcode = 3; })},
      {" : EQUI : DYNE", w([](RxnAttr& a) { a.rkind = a.type = a.tcode = 4; })},
      {" : DYNE : EQUI", w([](RxnAttr& a) { a.rkind = a.type = a.tcode = 4; })},
      // "RATE" resets only the kind.
      {" : DYNE : RATE", w([](RxnAttr& a) { a.type = a.tcode = 2; })},
  };
  for (const Case& c : cases) {
    const std::string stmt = std::string("CH4 => CO") + c.quals;
    SCOPED_TRACE(stmt);
    const Parsed p = parse(stmt);
    EXPECT_EQ(p.err, 0);
    const RxnAttr& g = p.at;
    const RxnAttr& e = c.want;
    EXPECT_EQ(g.rkind, e.rkind);
    EXPECT_EQ(g.type, e.type);
    EXPECT_EQ(g.tcode, e.tcode);
    EXPECT_EQ(g.uclass, e.uclass);
    EXPECT_EQ(g.uexkind, e.uexkind);
    EXPECT_EQ(g.xrate, e.xrate);
    EXPECT_EQ(g.hete, e.hete);
    EXPECT_EQ(g.kform, e.kform);
    EXPECT_EQ(g.rsrc, e.rsrc);
    // Fixed at 0 instead of taken from the case, because these statements are all written with
    // "=>" and no qualifier may make them reversible.
    EXPECT_EQ(g.rev, 0);
    EXPECT_EQ(g.third, e.third);
    EXPECT_EQ(g.off, e.off);
  }
}

TEST(RxnParse, DefaultsComeFromTheReader) {
  Harness h(kComps);
  // The order is rkind, type, tcode, uclass, uexkind, xrate, hete. The values differ from those
  // the harness puts into the reader, so a parser that ignored in.defaults would be noticed.
  const fint def[7] = {3, 3, 3, 5, 1, 0, 1};
  RxnParseIn in;
  in.file = "T.cfg";
  in.ncomp = h.v().KDIMS(1);
  in.compid = h.v().KCOMPID.p;
  in.defaults = def;
  in.lustd = rxn_test::kStd;
  in.luerr = rxn_test::kErr;
  RxnLists l;
  RxnAttr at;
  fint err = 0;
  // The temporary table lives until the end of this full expression, which covers the whole call;
  // a view kept for later use would dangle.
  RXNPARSE(in, tokens("CH4 => CO : TEMP").view(), l, at, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(at.rkind, 3);
  EXPECT_EQ(at.type, 3);
  EXPECT_EQ(at.tcode, 3);
  EXPECT_EQ(at.uclass, 5);
  EXPECT_EQ(at.uexkind, 1);
  EXPECT_EQ(at.xrate, 0);
  EXPECT_EQ(at.hete, 1);
  // The form is not one of the seven defaults; the 2 comes from the TEMP qualifier. The rsrc word
  // checked next is not among them either.
  EXPECT_EQ(at.kform, 2);
  EXPECT_EQ(at.rsrc, 241);
}

TEST(RxnParse, ReversibleAndNonIntegerStoichiometry) {
  const Parsed a = parse("CH4 <=> CO");
  EXPECT_EQ(a.err, 0);
  EXPECT_EQ(a.at.rev, kTrue);
  // "<=>" is accepted when DYNE and EQUI are combined, whereas DYNE alone with "<=>" is one of the
  // refused statements in ErrorBoxes.
  const Parsed b = parse("CH4 <=> CO : DYNE : EQUI");
  EXPECT_EQ(b.err, 0);
  EXPECT_EQ(b.at.type, 4);
  EXPECT_EQ(b.at.rev, kTrue);
  // One fractional coefficient on either side changes tcode from 101 to 201. A whole coefficient
  // above 1, as in the last check, does not.
  EXPECT_EQ(parse("1.5*CH4 => CO").at.tcode, 201);
  EXPECT_EQ(parse("CH4 => .5*CO").at.tcode, 201);
  EXPECT_EQ(parse("2*CH4 => C2H6 + H2").at.tcode, 101);
}

// Groups are numbered from left to right, and products outside parentheses form groups too: in (CO
// + H2) + CO2 the parentheses are group 1 and CO2 is group 2. A product named in several groups is
// still one product, with one list entry per group.
TEST(RxnParse, ProductGroups) {
  {
    const Parsed p = parse("C2H6 => (CO + H2) + CO2 : EXTG");
    ASSERT_EQ(p.err, 0) << p.out;
    EXPECT_EQ(p.p(), (V{CO, H2, CO2}));
    EXPECT_EQ(p.l.ngrp, 2);
    EXPECT_EQ(p.groups(1), (std::vector<std::pair<fint, double>>{{1, 1}}));
    EXPECT_EQ(p.groups(2), (std::vector<std::pair<fint, double>>{{1, 1}}));
    EXPECT_EQ(p.groups(3), (std::vector<std::pair<fint, double>>{{2, 1}}));
  }
  {
    // The coefficient written before "(" belongs to the marker and is lost.
    const Parsed p = parse("C2H6 => CO + 2*(H2 + CO) : EXTG");
    ASSERT_EQ(p.err, 0) << p.out;
    EXPECT_EQ(p.p(), (V{CO, H2}));
    // CO counts 1 outside and 1 inside the parentheses, giving 2, and H2 counts 1. Had the 2
    // before "(" been applied, the result would be 3 and 2.
    EXPECT_EQ(p.pc(), (D{2, 1}));
    EXPECT_EQ(p.l.ngrp, 2);
    EXPECT_EQ(p.groups(1), (std::vector<std::pair<fint, double>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(p.groups(2), (std::vector<std::pair<fint, double>>{{2, 1}}));
  }
  {
    // A multiplicity of 2 in group 1 and 1 in group 2.
    const Parsed p = parse("C2H6 => 2*CO + (CO) : EXTG");
    ASSERT_EQ(p.err, 0) << p.out;
    EXPECT_EQ(p.p(), V{CO});
    // The product list carries the total over both groups, 2 + 1 = 3, while the split between them
    // is kept in the group entries below.
    EXPECT_EQ(p.pc(), D{3});
    EXPECT_EQ(p.groups(1), (std::vector<std::pair<fint, double>>{{1, 2}, {2, 1}}));
  }
  {
    // A product with a coefficient below 1 belongs to no group.
    const Parsed p = parse("C2H6 => 0.5*CO + (H2 + CO2) : EXTG");
    ASSERT_EQ(p.err, 0) << p.out;
    EXPECT_EQ(p.p(), (V{CO, H2, CO2}));
    EXPECT_TRUE(p.groups(1).empty());
    EXPECT_EQ(p.groups(2), (std::vector<std::pair<fint, double>>{{2, 1}}));
    // The 0.5*CO term has no group entry but still takes number 1, so the parenthesised group is
    // number 2 and the count stays 2.
    EXPECT_EQ(p.l.ngrp, 2);
  }
  {
    // A large multiplicity is one entry, not that many.
    const Parsed p = parse("C2H6 => 100000000*CO + (H2) : EXTG");
    ASSERT_EQ(p.err, 0) << p.out;
    EXPECT_EQ(p.groups(1), (std::vector<std::pair<fint, double>>{{1, 1e8}}));
  }
}

// The text line of a box after its "Reaction on line" line.
std::string reason(const Parsed& p) { return p.box.size() >= 2 ? p.box[1] : std::string("<no box>"); }

// Each statement must be refused with one counted error and exactly the listed text. FOO is not
// known as a component, while AR is known but is not loaded in the reactor list. In "TEMP, HETE"
// the comma acts as "+", so TEMP is looked up as a product name.
TEST(RxnParse, ErrorBoxes) {
  struct Case {
    const char* stmt;
    // first_box removes five columns of indent, so the blanks at the start of these strings are
    // what remains and are part of the comparison.
    std::vector<std::string> lines;  // text lines after "Reaction on line"
  } const cases[] = {
      {"CH4 + H2O", {"  Number of reaction direction operators:", "  \"=>\" or \"<=>\" not equal to one."}},
      {"CH4 => CO => H2", {"  Number of reaction direction operators:", "  \"=>\" or \"<=>\" not equal to one."}},
      {"CH4 + H2O =>", {"  Unknown reactant or product component identifier:", "  \"\"."}},
      {"CH4 => CO : TEMP, HETE", {"  Unknown reactant or product component identifier:", "  \"TEMP\"."}},
      {"CH4 => FOO", {"  Unknown reactant or product component identifier:", "  \"FOO\"."}},
      {"CH4 => AR", {"  Reactant or product component not found in", "  reactor component list: \"AR\"."}},
      {"-1*CH4 => CO",
       {"  Stoichiometric coefficient not a numerical value:", "   or a negative number:", "  \"-1\"."}},
      {"x*CH4 => CO",
       {"  Stoichiometric coefficient not a numerical value:", "   or a negative number:", "  \"x\"."}},
      {"CH4 => (CO + H2)", {"  Reaction with product groups not an extended rxn."}},
      {"CH4 => (CO + (H2)) : EXTG", {"  Nested group \"( ... (\" encountered."}},
      {"CH4 => CO) : EXTG", {"  Group close \")\" found with no opening \"(\"."}},
      {"(CH4) => CO : EXTG", {"  Group start \"(\" or close \")\" on REACTANT side."}},
      {"CH4 <=> CO : DYNE", {"     Invalid EXTENDED reaction ...", "      Reversible reactions not permitted"}},
      {"CH4 <=> CO : EXT1", {"     Invalid EXTENDED reaction ...", "      Reversible reactions not permitted"}},
      {"CH4 + H2O : X => CO", {"  Misplaced colon character."}},
      {"RX : : CH4 => CO", {"  Misplaced colon character."}},
      // User classes outside 1 to 40 would be counted outside USRCLS.
      {"CH4 => CO : USER41", {"  Invalid user kinetics class -     41", "  Valid classes are 1 to 40."}},
      {"CH4 => CO : USER0", {"  Invalid user kinetics class -      0", "  Valid classes are 1 to 40."}},
      {"CH4 => CO : USEREX1X", {"  Invalid user kinetics class -      0", "  Valid classes are 1 to 40."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stmt);
    const Parsed p = parse(c.stmt);
    EXPECT_EQ(p.err, 1);
    // Must be an ASSERT, because box[0] and begin() + 1 below are undefined on an empty vector.
    ASSERT_FALSE(p.box.empty()) << p.out;
    EXPECT_EQ(p.box[0], "  Reaction on line     17");
    EXPECT_EQ(std::vector<std::string>(p.box.begin() + 1, p.box.end()), c.lines);
    // The same box on both message units.
    EXPECT_EQ(p.out, p.errunit);
    // first_box drops the heading line, so the file name has to be looked for in the full text.
    EXPECT_NE(p.out.find("  Reading \"T.cfg\" configuration file."), std::string::npos);
  }
}

TEST(RxnParse, UnknownQualifierIsCountedAndTheWalkGoesOn) {
  const Parsed p = parse("CH4 => CO : XYZWV : TEMP");
  EXPECT_EQ(p.err, 1);
  // TEMP stands after the unknown qualifier, so a 2 here shows that the later qualifiers were
  // still applied.
  EXPECT_EQ(p.at.kform, 2);
  EXPECT_EQ(p.p(), V{CO});
  // The message shows only the first four letters of the qualifier: XYZWV is reported as XYZW.
  EXPECT_EQ(p.box, (std::vector<std::string>{"  Unrecognized reaction qualifier - line     17", "  \" : XYZW\""}));
  // Qualifiers are compared as written.
  EXPECT_EQ(parse("CH4 => CO : temp").err, 1);
}

TEST(RxnParse, IncompleteExpression) {
  // A last token reached while still on the reactant side.
  Table t;
  t.add("CH4", OP_PLUS);
  t.add("H2O", OP_END);
  // Provides the one direction operator a statement must have, so the operator count passes. The
  // OP_END on H2O is reached before it, which leaves the walk still among the reactants.
  t.add("CO", OP_YIELDS);
  const Parsed p = parse_table(t);
  EXPECT_EQ(p.err, 1);
  EXPECT_EQ(reason(p), "  Incomplete reaction expression.");
}

TEST(RxnParse, WorkingListsAreBounded) {
  std::string r50, r51;
  for (int i = 0; i < 51; ++i) (i < 50 ? r50 : r51) += (i ? " + CH4" : "CH4");
  r51 = r50 + " + CH4";
  const Parsed ok = parse(r50 + " => CO");
  EXPECT_EQ(ok.err, 0);
  // The fifty terms merge into a single entry of coefficient 50, so the limit of 50 applies to the
  // terms as read and not to the distinct species.
  EXPECT_EQ(ok.rc(), D{50});
  const Parsed bad = parse(r51 + " => CO");
  EXPECT_EQ(bad.err, 1);
  EXPECT_EQ(reason(bad), "  Too many reactants in one reaction.");
  // A coefficient before the 51st reactant has nowhere to go either.
  EXPECT_EQ(reason(parse(r50 + " + 2*CH4 => CO")), "  Too many reactants in one reaction.");

  std::string p200 = "CO", p201;
  // Starts at 1 because p200 already holds CO: one CO and 199 H2 make 200 terms, which merge to
  // the coefficients 1 and 199.
  for (int i = 1; i < 200; ++i) p200 += " + H2";
  p201 = p200 + " + H2";
  const Parsed okp = parse("CH4 => " + p200);
  EXPECT_EQ(okp.err, 0);
  EXPECT_EQ(okp.pc(), (D{1, 199}));
  EXPECT_EQ(reason(parse("CH4 => " + p201)), "  Too many products in one reaction.");
  // Group markers take entries of the product list too: a closed group
  // of one product followed by more products is three entries (its start,
  // the product and the 0 after it), so 66 of them and two more products
  // fill the 200 entries.
  std::string g66 = "(CO)";
  for (int i = 1; i < 66; ++i) g66 += " + (CO)";
  EXPECT_EQ(parse("CH4 => " + g66 + " + H2 + H2 : EXTG").err, 0);
  // With 66 * 3 = 198 entries taken by the groups, the third H2 would be entry 201.
  EXPECT_EQ(reason(parse("CH4 => " + g66 + " + H2 + H2 + H2 : EXTG")), "  Too many products in one reaction.");
}

}  // namespace

TEST(RxnParse, StatementCutByTheTokenizerIsRefused) {
  // The tokenizer marks the last token it kept with code -1 when the
  // statement had more terms than its table holds.
  Table t;
  t.add("CH4", OP_YIELDS);
  t.add("CO", OP_PLUS);
  // The names are valid and there is one direction operator, so the -1 is the only ground for
  // refusal. The tokens that were kept look like a complete reaction, and accepting them would
  // silently drop the remaining terms.
  t.add("H2", -1);
  const Parsed p = parse_table(t);
  EXPECT_EQ(p.err, 1);
  EXPECT_EQ(reason(p), "  Reaction statement has too many terms.");
}

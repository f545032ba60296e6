// User variable naming: ENCODE, UNIQNAM and PROCUSER's complete lists, its
// duplicate and uniqueness reports and its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/limits.h"
#include "kinetics/procuser.h"
#include "support/cfgpass.h"
#include "tests/kinetics/ukhost.h"

using namespace kinrx;
using kinrx_test::UkEnv;

namespace {

constexpr fint kCap = MAX_USER_NAMES + 10;  // entries of the test host's arrays, guard included
// Prefill for the value arrays. The tests compare against it exactly, so an entry still holding it
// was not written; a test value must not equal it.
constexpr double kUntouched = -12345.0;

// Pads with blanks or cuts to n characters, as a fixed-length character argument needs. A NUL
// already in s stays in place, with the blanks after it.
std::string field(std::string s, std::size_t n = 18) {
  s.resize(n, ' ');
  return s;
}

// The arguments of PROCUSER, held by the test host.
struct PU {
  // The defaults describe an empty configuration, so a test sets just the counts and entries it is
  // about. nrxn grows through reaction(), ncls is set by classes() or directly.
  fint nrxn = 0, ncls = 0;
  // Room for ten reactions of 24 words. reaction() does not check this, so an eleventh call would
  // write outside the vector.
  std::vector<fint> rxnrec = std::vector<fint>(24 * 10, 0);
  std::string rxnnam = std::string(12 * 10, ' ');
  // Ten words for each of the columns 0 to 40: column 0 holds the global counts, column c those of
  // class c. PROCUSER gets the flat storage, u() the same words by word and column.
  std::vector<fint> usrcls = std::vector<fint>(410, 0);
  // Entries 0 to 2 count the name lists and 3 to 4 the value lists, in the order of key. They go
  // in as the number of given entries and come back as the length of the completed list.
  fint cnt[5] = {};
  std::vector<fint> key[5];
  std::string nam1 = std::string(18 * 40, ' ');
  std::string nam[3];
  std::vector<double> val[2];
  fint ierr = 0;

  PU() {
    // Three key words for each entry: level, class, item. Level 1 is a global item (class 0),
    // level 2 an item of a class, level 3 an item of each user-kinetics reaction of the class.
    for (auto& k : key) k.assign(3 * kCap, 0);
    // Filled with '#' instead of blanks, so that a slot that was left alone differs from one that
    // was written as blank.
    for (auto& n : nam) n.assign(18 * kCap, '#');
    for (auto& v : val) v.assign(kCap, kUntouched);
  }
  Mat<fint> u() { return Mat<fint>(usrcls.data(), 10, 41, 1, 0); }
  // Classes 1..n named as the configuration names them: USRn and a NUL.
  void classes(fint n) {
    ncls = n;
    // The class count is stored twice, here and in ncls, because PROCUSER receives both the table
    // and the separate argument.
    u()(1, 0) = n;
    for (fint c = 1; c <= n; ++c) nam1.replace(static_cast<std::size_t>(18 * (c - 1)), 18, field("USR" + std::to_string(c) + '\0'));
  }
  void reaction(std::string name, fint rsrc, fint cls) {
    ++nrxn;
    rxnnam.replace(static_cast<std::size_t>(12 * (nrxn - 1)), 12, field(name, 12));
    // Offset 2 is word 3 of the record, the user class; offset 23 is word 24, the rate source.
    // With 242 the reaction receives the per-reaction names and values of its class, with 241 it
    // does not.
    rxnrec[static_cast<std::size_t>(24 * (nrxn - 1) + 2)] = cls;
    rxnrec[static_cast<std::size_t>(24 * (nrxn - 1) + 23)] = rsrc;
  }
  // List 0, 1, 2: names of discretized, nondiscretized variables, equations.
  void name(int list, fint level, fint c, fint k, const std::string& n) {
    // Entries are appended in call order, which matters: where two have the same key, the earlier
    // one wins.
    const fint e = cnt[list]++;
    key[list][static_cast<std::size_t>(3 * e)] = level;
    key[list][static_cast<std::size_t>(3 * e + 1)] = c;
    key[list][static_cast<std::size_t>(3 * e + 2)] = k;
    nam[list].replace(static_cast<std::size_t>(18 * e), 18, field(n));
  }
  // List 0, 1: values of discretized, nondiscretized variables.
  void value(int list, fint level, fint c, fint k, double v) {
    // The value lists follow the three name lists in cnt and key, hence the offset 3, while val
    // has its own index from 0.
    const fint e = cnt[3 + list]++;
    key[3 + list][static_cast<std::size_t>(3 * e)] = level;
    key[3 + list][static_cast<std::size_t>(3 * e + 1)] = c;
    key[3 + list][static_cast<std::size_t>(3 * e + 2)] = k;
    val[list][static_cast<std::size_t>(e)] = v;
  }
  void run(fint lustd = UkEnv::kStd, fint luerr = UkEnv::kErr) {
    // Ten characters, blank padded. The reports show the name without its padding, as "UKTEST".
    const char cfg[] = "UKTEST    ";
    // Everything is passed by address, and the element lengths of the six character arguments
    // follow at the end in argument order: 10 for the configuration name, 12 for reaction names,
    // 18 for the other four. A wrong length would shift each element after the first.
    PROCUSER(cfg, &nrxn, rxnnam.data(), rxnrec.data(), usrcls.data(), &ncls, &cnt[0], &cnt[1], &cnt[2], &cnt[3],
             &cnt[4], key[0].data(), key[1].data(), key[2].data(), nam1.data(), nam[0].data(), nam[1].data(),
             nam[2].data(), key[3].data(), key[4].data(), val[0].data(), val[1].data(), &ierr, &lustd, &luerr,
             sizeof cfg - 1, 12, 18, 18, 18, 18);
  }
  // The complete list of names (trailing blanks removed).
  std::vector<std::string> names(int list) const {
    std::vector<std::string> out;
    for (fint i = 0; i < cnt[list]; ++i) {
      std::string s = nam[list].substr(static_cast<std::size_t>(18 * i), 18);
      // For an entry of blanks alone the search returns npos, and npos + 1 wraps to 0, so the
      // whole text is erased and an empty name results.
      s.erase(s.find_last_not_of(' ') + 1);
      out.push_back(s);
    }
    return out;
  }
  std::vector<double> values(int list) const {
    return std::vector<double>(val[list].begin(), val[list].begin() + cnt[3 + list]);
  }
};

using Names = std::vector<std::string>;

}  // namespace

// Each digit 1 in the key starts a field that runs up to the next 1. Key 1100100 thus has widths
// 1, 3 and 3, and the row 3, 2, 7 packs to 3 002 007. The number of 1 digits must equal NF, and a
// value must be nonnegative and fit its width.
TEST(Encode, Packing) {
  UkEnv env;
  refhost::unit_attach_buffer(refhost::unit_for_purpose("STD"));
  struct Case {
    fint nf, key;
    std::vector<fint> data, out;
    fint ierr;
    std::string lines;
  } cases[] = {
      {3, 1100100, {3, 2, 7, 1, 0, 1, 3, 12, 5}, {3002007, 1000001, 3012005}, 0, ""},
      {2, 1100100, {3, 2, 7}, {-1}, 1, " ERROR IN ENCODE\n KEY DOES NOT MATCH WITH DATA DIMENSION\n"},
      // Rows before the failing one keep their packed values.
      {3, 1100100, {1, 0, 1, 3, 1000, 1}, {1000001, -1}, 2, " ERROR IN ENCODE\n VALUE IN DATA IS TOO BIG, CHANGE THE KEY\n"},
      {3, 1100100, {1, 0, -1}, {-1}, 2, " ERROR IN ENCODE\n VALUE IN DATA IS TOO BIG, CHANGE THE KEY\n"},
      // One digit 1: one field of width 3 from the first character.
      {1, 2100, {5, 999}, {5, 999}, 0, ""},
      {1, 2100, {1000}, {-1}, 2, " ERROR IN ENCODE\n VALUE IN DATA IS TOO BIG, CHANGE THE KEY\n"},
      {2, 2100, {1, 1}, {-1}, 1, " ERROR IN ENCODE\n KEY DOES NOT MATCH WITH DATA DIMENSION\n"},
  };
  for (const Case& c : cases) {
    // Attached anew for each case, so that the text compared below is that of this call alone; a
    // successful case after a failing one expects an empty buffer.
    refhost::unit_attach_buffer(refhost::unit_for_purpose("STD"));
    const fint nrows = static_cast<fint>(c.data.size()) / c.nf;
    // The -1 shows which rows were packed: after a failure, the failing row must still hold it.
    std::vector<fint> out(static_cast<std::size_t>(nrows), -1);
    // Starts at a value that no case expects, so a call that leaves IERR unset fails the test even
    // where 0 is expected.
    fint ierr = -9;
    ENCODE(c.nf, nrows, c.data.data(), c.key, out.data(), ierr);
    EXPECT_EQ(ierr, c.ierr) << c.key;
    for (std::size_t k = 0; k < c.out.size(); ++k) EXPECT_EQ(out[k], c.out[k]) << c.key << " row " << k;
    EXPECT_EQ(refhost::unit_buffer(refhost::unit_for_purpose("STD")), c.lines) << c.key;
  }
}

// Six names reduce to four: the second A and the second b go, while b and B both stay because case
// counts.
TEST(Uniqnam, FirstAppearanceOrder) {
  std::string in = field("A") + field("b") + field("A") + field("B") + field("b") + field("C");
  // An output of another element length: names compare as if blank-padded.
  std::string out(10 * 6, '#');
  fint count = 0;
  UNIQNAM(6, StrArr(in.data(), 18, 6), count, StrArr(out.data(), 10, 6));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(out.substr(0, 40), field("A", 10) + field("b", 10) + field("B", 10) + field("C", 10));
  // In place, the same.
  UNIQNAM(6, StrArr(in.data(), 18, 6), count, StrArr(in.data(), 18, 6));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(in.substr(0, 72), field("A") + field("b") + field("B") + field("C"));
  // The count still holds 4 from the call before, so this shows that an empty list sets it to 0.
  UNIQNAM(0, StrArr(in.data(), 18, 6), count, StrArr(out.data(), 10, 6));
  EXPECT_EQ(count, 0);
}

TEST(ProcUser, CompleteListsFromAConfiguration) {
  UkEnv env;
  kinrx_test::CfgPass pass;
  pass.cfg(
      "REACTION COMPONENTS = CH4, H2O, CO, H2\n"
      "REACTION MECHANISM\n"
      "RX0 : CO + 3*H2 => CH4 + H2O\n"
      "RX1 : CH4 + H2O => CO + 3*H2 : USER\n"
      "END\n"
      "USER KINETIC CLASSES = 2\n"
      "USER DISCRETIZED GLOBAL VARIABLES = 2\n"
      "USER NONDISCRETIZED GLOBAL VARIABLES = 1\n"
      "USER DISCRETIZED GLOBAL EQUATIONS = 1\n"
      "USER DGV NAME (2) = rate\n"
      "USER 1 DISCRETIZED CLASS VARIABLES = 2\n"
      "USER 1 DISCRETIZED CLASS EQUATIONS = 1\n"
      "USER 1 DCE NAME (1) = bal\n"
      "USER 1 DISCRETIZED REACTION VARIABLES = 1\n"
      "USER 1 DISCRETIZED REACTION EQUATIONS = 1\n"
      "USER 1 DRV NAME (1) = k\n"
      "USER 2 NONDISCRETIZED CLASS VARIABLES = 1\n"
      "USER DGV VALUE (1) = 3.5\n"
      "USER 1 DRV VALUE (1) = 7\n"
      "USER 2 NDCV VALUE (1) = -1\n");
  ASSERT_EQ(pass.run(), 0) << pass.out();
  KinCfg& v = pass.v();
  PU p;
  p.nrxn = *v.NRXN;
  p.ncls = v.USRCLS(1, 0);
  // The parsed tables are copied into the host's own arrays, whose fills and spare entries the
  // parser's arrays do not provide. Only the given entries are copied, so the rest keep their
  // fill.
  std::copy(v.RXNREC.p, v.RXNREC.p + 24 * p.nrxn, p.rxnrec.begin());
  std::copy(v.USRCLS.p, v.USRCLS.p + 410, p.usrcls.begin());
  p.rxnnam.replace(0, static_cast<std::size_t>(12 * p.nrxn), v.RXNNAM.p, static_cast<std::size_t>(12 * p.nrxn));
  p.nam1.replace(0, 18 * 40, v.USRNAM1.p, 18 * 40);
  // The order must match cnt: discretized names, nondiscretized names, equation names, then the
  // two value lists.
  fint* counts[5] = {v.USRCNT2, v.USRCNT3, v.USRCNT4, v.USRCNT5, v.USRCNT6};
  Mat<fint>* keys[5] = {&v.USRKEY1, &v.USRKEY2, &v.USRKEY3, &v.USRKEY4, &v.USRKEY5};
  for (int i = 0; i < 5; ++i) {
    p.cnt[i] = *counts[i];
    std::copy(keys[i]->p, keys[i]->p + 3 * p.cnt[i], p.key[i].begin());
  }
  StrArr* names[3] = {&v.USRNAM2, &v.USRNAM3, &v.USRNAM4};
  for (int i = 0; i < 3; ++i) p.nam[i].replace(0, static_cast<std::size_t>(18 * p.cnt[i]), names[i]->p, static_cast<std::size_t>(18 * p.cnt[i]));
  std::copy(v.USRVAL.p, v.USRVAL.p + p.cnt[3], p.val[0].begin());
  std::copy(v.USRVAL2.p, v.USRVAL2.p + p.cnt[4], p.val[1].begin());

  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(env.out(), "");
  // The order is global items, class items, reaction items. A given global name stands alone
  // (RATE), a class item gets the class name in front (USR1_BAL) and a reaction item the reaction
  // name (RX1_K). Items without a name get a generated one.
  EXPECT_EQ(p.names(0), (Names{"USR_DGV1", "RATE", "USR1_DCV1", "USR1_DCV2", "RX1_K"}));
  EXPECT_EQ(p.names(1), (Names{"USR_NDGV1", "USR2_NDCV1"}));
  EXPECT_EQ(p.names(2), (Names{"USR_DGE_1", "USR1_BAL", "RX1_DRE1"}));
  // Values line up with the names: 3.5 belongs to USR_DGV1 and 7 to RX1_K, and the three variables
  // without a value get 0.
  EXPECT_EQ(p.values(0), (std::vector<double>{3.5, 0, 0, 0, 7}));
  EXPECT_EQ(p.values(1), (std::vector<double>{0, -1}));
  // No generated name carries the NUL of the class names or of the
  // integer texts.
  for (int l = 0; l < 3; ++l) EXPECT_EQ(p.nam[l].substr(0, static_cast<std::size_t>(18 * p.cnt[l])).find('\0'), std::string::npos);
}

TEST(ProcUser, TiesKeepTheFirstGiven) {
  UkEnv env;
  PU p;
  p.classes(2);
  p.u()(2, 0) = 2;   // global discretized variables
  p.u()(6, 2) = 2;   // class 2 discretized variables
  p.u()(3, 1) = 1;   // per-reaction variable of class 1
  p.reaction("R1", 242, 1);
  p.reaction("R2", 241, 1);
  p.reaction("R3", 242, 1);
  // Equal keys interleaved: the first entry of each key counts.
  p.name(0, 1, 0, 2, "A");
  p.name(0, 2, 2, 1, "P");
  p.name(0, 1, 0, 1, "B");
  p.name(0, 1, 0, 2, "C");
  p.name(0, 3, 1, 1, "X");
  p.name(0, 2, 2, 1, "Q");
  p.name(0, 1, 0, 1, "D");
  p.name(0, 1, 0, 2, "E");
  p.name(0, 3, 1, 1, "Y");
  p.value(0, 1, 0, 2, 1.0);
  p.value(0, 1, 0, 2, 2.0);
  p.value(0, 3, 1, 1, 3.0);
  p.value(0, 1, 0, 2, 4.0);
  p.value(0, 3, 1, 1, 5.0);
  p.run();
  EXPECT_EQ(p.ierr, 0);
  // A reaction name or value applies to that item of every reaction of its
  // class; R2 is not a user-kinetics reaction.
  EXPECT_EQ(p.names(0), (Names{"B", "A", "USR2_P", "USR2_DCV2", "R1_X", "R3_X"}));
  // Item 2 of the global level was given 1, 2 and 4 and keeps 1; the reaction item was given 3 and
  // 5, and its 3 goes to both R1 and R3. The other items have no value and get 0.
  EXPECT_EQ(p.values(0), (std::vector<double>{0.0, 1.0, 0.0, 0.0, 3.0, 3.0}));
  // One report for each kind of list, although three different keys are repeated among the names.
  EXPECT_EQ(kinrx_test::occurrences(env.out(), "  Duplicate definition of user class variable names\n"), 1);
  EXPECT_EQ(kinrx_test::occurrences(env.out(), "  Duplicate assignment of user class variable values\n"), 1);
  EXPECT_EQ(env.out(), env.err());
  EXPECT_NE(env.out().find("\n     +---------------------- WARNING -------------------+\n\n"
                           "       Processing \"UKTEST\" configuration file.\n\n"
                           "       Duplicate definition of user class variable names\n"
                           "       The first definition is used\n\n"
                           "     +--------------------------------------------------+\n"),
            std::string::npos)
      << env.out();
}

TEST(ProcUser, UniquenessFailures) {
  {
    // A user name equal to the generated name of another item.
    UkEnv env;
    PU p;
    p.u()(2, 0) = 1;
    p.u()(5, 0) = 1;
    p.u()(8, 0) = 1;
    // The names of both variable lists must differ from each other: this nondiscretized variable
    // takes the name that the unnamed discretized one is given.
    p.name(1, 1, 0, 1, "USR_DGV1");
    p.value(0, 1, 0, 2, 9.0);  // processed, it would give the list (0.0)
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_NE(env.out().find("     +---------------------- ERROR ---------------------+\n\n"
                             "       Processing \"UKTEST\" configuration file.\n\n"
                             "       User class variable names are not unique\n"),
              std::string::npos)
        << env.out();
    // Nothing after the variable names was processed.
    EXPECT_EQ(p.cnt[2], 0);
    // The count would be 1 after processing too, so it is the 9.0 below that tells the two
    // outcomes apart: item 2 lies above the count of 1, and a completed list would hold 0.0.
    EXPECT_EQ(p.cnt[3], 1);
    EXPECT_EQ(p.val[0][0], 9.0);
  }
  {
    // Two equations of the same name: a warning and IERR; the list stays
    // complete and the values are not processed.
    UkEnv env;
    PU p;
    p.classes(1);
    p.u()(8, 0) = 2;
    p.u()(8, 1) = 1;
    p.u()(2, 0) = 1;
    p.name(2, 1, 0, 1, "E");
    p.name(2, 1, 0, 2, "E");
    p.value(0, 1, 0, 2, 9.0);
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_EQ(kinrx_test::occurrences(env.out(), "  User class equation names are not unique\n"), 1);
    EXPECT_NE(env.out().find("+---------------------- WARNING -------------------+"), std::string::npos);
    EXPECT_EQ(p.names(2), (Names{"E", "E", "USR1_DCE1"}));
    EXPECT_EQ(p.cnt[3], 1);
    EXPECT_EQ(p.val[0][0], 9.0);
  }
}

TEST(ProcUser, EmptyAndIgnoredEntries) {
  UkEnv env;
  {
    PU p;
    p.reaction("R1", 241, 0);
    p.run();
    EXPECT_EQ(p.ierr, 0);
    // With no counts and no user-kinetics reaction the completed lists have length 0, and the
    // fills checked below show that not even a first entry is written.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.cnt[i], 0);
    EXPECT_EQ(p.nam[0][0], '#');
    EXPECT_EQ(p.val[0][0], kUntouched);
  }
  PU p;
  p.classes(1);
  p.u()(2, 0) = 1;
  p.u()(6, 1) = 1;
  p.value(0, 1, 0, 2, 5.0);   // index above the count
  p.value(0, 2, 3, 1, 6.0);   // class above NCLS
  p.value(0, 3, 1, 1, 7.0);   // a class without user-kinetics reactions
  p.value(0, 1, 0, 0, 8.0);   // index 0
  p.value(0, 1, 0, -1, 8.5);  // negative index
  // The one valid entry comes last, behind five ignored ones, so an ignored entry must not end the
  // scan. It lands in slot 2, after the global variable.
  p.value(0, 2, 1, 1, 9.0);
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(p.values(0), (std::vector<double>{0.0, 9.0}));
  EXPECT_EQ(env.out(), "");
  EXPECT_EQ(p.val[0][2], 7.0);  // past the complete list: as it was
}

TEST(ProcUser, Limits) {
  {
    // Forty classes, 300 entries in a list and 600 variable names in all.
    UkEnv env;
    PU p;
    p.classes(40);
    for (fint c = 1; c <= 40; ++c) p.u()(6, c) = 1;
    // 260 global variables and one for each of the 40 classes make 300, and the 300 nondiscretized
    // ones bring the total to 600, the largest accepted.
    p.u()(2, 0) = 260;
    p.u()(5, 0) = 300;
    for (fint k = 1; k <= 300; ++k) p.name(1, 1, 0, k, "N" + std::to_string(k));
    for (fint k = 1; k <= 300; ++k) p.value(1, 1, 0, k, static_cast<double>(k));
    p.run();
    EXPECT_EQ(p.ierr, 0) << env.out();
    ASSERT_EQ(p.cnt[0], 300);
    ASSERT_EQ(p.cnt[1], 300);
    const Names d = p.names(0);
    EXPECT_EQ(d[259], "USR_DGV260");
    EXPECT_EQ(d[260], "USR1_DCV1");
    EXPECT_EQ(d[299], "USR40_DCV1");
    EXPECT_EQ(p.names(1)[299], "N300");
    EXPECT_EQ(p.values(1)[299], 300.0);
    // Entry 301, the first past the full list, must keep its fill.
    EXPECT_EQ(p.nam[0][18 * 300], '#');
    EXPECT_EQ(p.val[1][300], kUntouched);
  }
  struct Refused {
    const char* what;
    fint nd, nn, ne, entries, ncls;
    const char* line;
  } cases[] = {
      {"601 variable names", 301, 300, 0, 0, 0, "  User kinetics need                  601 variable names"},
      {"601 equation names", 0, 0, 601, 0, 0, "  User kinetics need                  601 equation names"},
      {"301 list entries", 1, 0, 0, 301, 0, "  User list of discretized variable names has      301 entries"},
      {"41 classes", 0, 0, 0, 0, 41, "  Number of user classes is       41"},
      {"huge counts", std::int64_t{1} << 62, std::int64_t{1} << 62, 0, 0, 0, "variable names"},
  };
  for (const Refused& c : cases) {
    UkEnv env;
    PU p;
    p.u()(2, 0) = c.nd;
    p.u()(5, 0) = c.nn;
    p.u()(8, 0) = c.ne;
    for (fint k = 1; k <= c.entries; ++k) p.name(0, 1, 0, 1, "X");
    if (c.ncls) p.ncls = c.ncls;
    p.run();
    EXPECT_EQ(p.ierr, 1) << c.what;
    EXPECT_NE(env.out().find(c.line), std::string::npos) << c.what << env.out();
    EXPECT_EQ(p.nam[0][0], c.entries ? 'X' : '#') << c.what;  // nothing written
    EXPECT_EQ(p.cnt[0], c.entries) << c.what;
  }
}

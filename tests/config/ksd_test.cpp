// The kinetic system data set: round trips of whole networks through a
// file, the record framing, files written and read by Fortran programs,
// and a table of damaged and inconsistent files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/actpairs.h"
#include "config/ksdrdwr.h"
#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"
#include "support/cfgpass.h"

namespace fs = std::filesystem;
using kinrx::fint;
using kinrx::KinCfg;

namespace {

// Unit numbers that each Host stores in LUSTD and LUERR. The fixture attaches a memory buffer to
// each, so messages can be read back with out() and err().
constexpr std::int64_t kStd = 61, kErr = 62;

// Binary mode keeps the bytes as they are, which the record offsets depend on. A file that cannot
// be opened gives an empty string, so frames() then finds no records.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Fixed-length Fortran assignment: the name fills s.len characters with blanks behind it, so
// comparisons on name arrays have to include the padding, as in "NH3SYN      ".
void put_name(const kinrx::StrArr& s, fint i, const std::string& v) { kinrx::fassign(s(i), s.len, v); }

// A name the host does not know fails the running test through EXPECT, but the function still
// returns, so the caller goes on with whatever identifier was left.
fint comp_id(const std::string& name) {
  hint id = 0, ie = 0;
  QVM_COMPLOAD(name.data(), &id, &ie, name.size());
  EXPECT_EQ(ie, 0) << name;
  return id;
}

// One host with its own scratch directory and mechanism slot 1 named.
struct Host {
  fs::path dir;
  std::unique_ptr<refhost::KinCfgHost> h = std::make_unique<refhost::KinCfgHost>(20, 4);
  explicit Host(const fs::path& d, const std::string& slot = "NET") : dir(d) {
    // The directory needs its closing slash because file names are put straight behind it. The
    // slot name in upper case plus ".ksd" makes the file name, so slot "ftn" finds FTN.ksd, while
    // messages show the name in lower case.
    h->set_dir(dir.string() + "/", 200);
    KinCfg& v = h->v();
    put_name(v.MECHNAM, 1, slot);
    *v.IMECH = 1;
    *v.LUSTD = kStd;
    *v.LUERR = kErr;
  }
  KinCfg& v() { return h->v(); }
  // Mode 0 writes the data set from the arrays and mode 1 loads it. The reader and the activity
  // pairs are shared by all hosts of the process, so two Hosts have separate arrays but not
  // separate reader state. The guard check after each call shows writes past the end of an
  // argument array.
  fint run(fint mode) {
    fint ierr = 0;
    kinrx::KSDRDWR(v(), kinrx::reader(), mode, ierr);
    EXPECT_TRUE(h->guards_intact());
    return ierr;
  }
};

struct KsdTest : ::testing::Test {
  fs::path dir;
  refhost::FaultGuard faults;
  void SetUp() override {
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    static int seq = 0;
    // The process number separates test programs running side by side, and the static counter
    // separates the tests inside one of them, so no test finds a NET.ksd left by another.
    dir = fs::temp_directory_path() / ("kinrx-ksd-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    fs::create_directories(dir);
    // The pair list belongs to the process, not to a host, so a count left by an earlier test
    // would otherwise carry over into this one.
    kinrx::act_pairs().count = 0;
    // The system identifier the data sets carry (reader state persists
    // between passes, so every test starts from the same one).
    kinrx::fassign(kinrx::reader().sysid, sizeof kinrx::reader().sysid, "SYS-1");
  }
  void TearDown() override {
    refhost::unit_reset_all();
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string err() const { return refhost::unit_buffer(kErr); }
  std::string out() const { return refhost::unit_buffer(kStd); }
};

// ---- networks filled directly on the host's arrays ------------------------

// Components with host identifiers and trimmed name lengths, all named
// without a prefix except those listed in `prefixed`.
void components(KinCfg& v, const std::vector<std::string>& names, const std::vector<int>& radicals = {},
                const std::vector<int>& prefixed = {}) {
  // Fills the component tables in the order given. The counts go to KDIMS: 1 is the number of
  // components, 5 the radicals, 6 the plain names. For H2, N2, NH3, CH4 with component 4 prefixed
  // this gives KDIMS(1) = 4, KDIMS(5) = 0 and KDIMS(6) = 3.
  const fint nc = static_cast<fint>(names.size());
  v.KDIMS(1) = nc;
  fint ns = 0, npl = 0;
  for (fint i = 1; i <= nc; ++i) {
    put_name(v.COMPNAM, i, names[i - 1]);
    v.KCOMPID(i) = comp_id(names[i - 1]);
    v.COMPNLEN(i) = static_cast<fint>(names[i - 1].size());
    bool rad = false, pre = false;
    for (int r : radicals) rad = rad || r == i;
    for (int p : prefixed) pre = pre || p == i;
    v.COMPTAB(1, i) = rad ? 2 : 1;
    v.COMPTAB(8, i) = pre ? 0 : 1;
    v.COMPTAB(15, i) = v.KCOMPID(i);
    v.COMPTAB(16, i) = 1;
    // PLAINIDS holds host identifiers, whereas the data set stores component numbers in their
    // place. A load has to turn the numbers back into identifiers, which is why the tests compare
    // PLAINIDS with comp_id() but the file record with 1.
    if (!pre) v.PLAINIDS(++npl) = v.KCOMPID(i);
    for (int a = 1; a <= 5; ++a) v.ATOMCNT(a, i) = 0.5 * static_cast<double>(a + i);
  }
  // SPCLST and PSSSPC split the components between them: those marked 2 go to the first list and
  // those marked 1 to the second, both in ascending component number.
  for (fint i = 1; i <= nc; ++i)
    if (v.COMPTAB(1, i) == 2) v.SPCLST(++ns) = i;
  fint np = 0;
  for (fint i = 1; i <= nc; ++i)
    if (v.COMPTAB(1, i) == 1) v.PSSSPC(++np) = i;
  v.KDIMS(5) = ns;
  v.KDIMS(6) = npl;
  v.KDIMS(2) = 7;
  // Empty by-species and equilibrium-ratio lists.
  for (fint i = 1; i <= nc + 1; ++i) v.SPRPTR(i) = v.SPPPTR(i) = 1;
  // Equal neighbouring pointers mean an empty list. There is one list per entry of PSSSPC, hence
  // np + 1 pointers, the last one closing the last list.
  for (fint i = 1; i <= np + 1; ++i) v.EQSRPTR(i) = v.EQSPPTR(i) = 1;
}

// Options, units and the empty stores every configuration has.
void frame(KinCfg& v) {
  // Each word gets its own value, so a load that is shifted by one word shows up: CFGOPT(5) must
  // come back as 105 and KINOPT(15) as 215.
  for (fint w = 1; w <= 40; ++w) v.CFGOPT(w) = 100 + w;
  for (fint w = 1; w <= 15; ++w) v.KINOPT(w) = 200 + w;
  for (fint w = 1; w <= 10; ++w) v.SPCPOS(w) = w;
  // Pointers are 1-based and the first one must stand at 1 before any reaction is added, because
  // reaction() takes its first free slot from the pointer of the reaction it is about to fill.
  v.INTRPTR(1) = v.INTPPTR(1) = v.ORDPTR(1) = 1;
  v.PSSRPTR(1) = v.PSSPPTR(1) = v.EQLRPTR(1) = v.EQLPPTR(1) = 1;
  *v.NACTPT = 1;
  v.ACTPTR(1) = 1;
  for (fint i = 1; i <= 5; ++i) {
    v.UNITCNV(i, 1) = 1.0 + 0.25 * static_cast<double>(i);
    v.UNITCNV(i, 2) = -0.5 * static_cast<double>(i);
    v.KINUNIT(i) = 40 + i;
  }
  for (fint k = 1; k <= 10; ++k) v.KINRPAR(k) = 1.0 / static_cast<double>(k);
  for (fint w = 1; w <= 10; ++w) v.USRCLS(w, 0) = w;
  // Marks every 97th entry from 1 to 1941, far beyond the few entries the networks use, so that
  // the comparison after a round trip also covers the unused part of both arrays.
  for (fint k = 1; k <= 2000; k += 97) v.EXGIDX(k) = k, v.EXGMUL(k) = 0.5 * static_cast<double>(k);
}

// Appends one integrated reaction: reactants and products as (component,
// coefficient); orders equal to the reactant coefficients.
void reaction(KinCfg& v, const std::string& name, const std::vector<std::pair<fint, double>>& re,
              const std::vector<std::pair<fint, double>>& pr, bool rev = false, fint kform = 1) {
  // Call frame() first. The new reaction starts at the slot where the previous one ended, so
  // reactions must be added in order. Nothing is checked against the array limits.
  const fint n = ++*v.NRXN;
  fint rs = v.INTRPTR(n), ps = v.INTPPTR(n);
  // Order entries share the slots of the reactants, so ORDPTR can later take the same value as
  // INTRPTR. In net_reversible the three reactions leave INTRPTR at 1, 3, 4, 6.
  for (auto [c, x] : re) v.INTRIDX(rs) = v.ORDIDX(rs) = c, v.INTRCOEF(rs) = v.ORDEXP(rs) = x, ++rs;
  for (auto [c, x] : pr) v.INTPIDX(ps) = c, v.INTPCOEF(ps) = x, ++ps;
  // A zero closes the list behind the last used slot, and the next reaction overwrites it. INTRIDX
  // of net_reversible therefore ends up as 2 1 4 4 1 0, with a single zero at the end.
  v.INTRIDX(rs) = 0;
  v.INTPIDX(ps) = 0;
  v.INTRPTR(n + 1) = v.ORDPTR(n + 1) = rs;
  v.INTPPTR(n + 1) = ps;
  v.RXNREC(1, n) = 1;
  v.RXNREC(2, n) = 101;
  v.RXNREC(7, n) = kform;
  v.RXNREC(15, n) = 1;
  v.RXNREC(24, n) = 241;
  v.RXNLNA(n) = 10.0 + static_cast<double>(n);
  v.RXNEA(n) = 1000.0 * static_cast<double>(n);
  put_name(v.RXNNAM, n, name);
  *v.NRXDIR += rev ? 2 : 1;
  if (rev) {
    // Equilibrium data sit in a packed store counted over the reversible reactions, and RXNREC(5)
    // holds the position in it, or stays as it was for an irreversible one. In net_reversible
    // reaction 3 is the second reversible one, so its coefficients are 12, 22, 32, 42 in column 2.
    const fint k = ++*v.NREV;
    v.RXNREC(5, n) = k;
    for (fint w = 1; w <= 4; ++w) v.KEQCOF(w, k) = static_cast<double>(w * 10 + k);
    v.KEQMUL(k) = 50.0 + static_cast<double>(k);
  }
  if (kform == 2) {
    // Temperature exponents are packed too, but no index is stored: the position is the number of
    // form 2 reactions up to and including this one. RXNREC(7, n) must already be set for the
    // count to include n. In net_reversible reactions 2 and 3 take positions 1 and 2 with 1.0 and
    // 1.5.
    fint nt = 0;
    for (fint i = 1; i <= n; ++i) nt += v.RXNREC(7, i) == 2 ? 1 : 0;
    v.RXNTEXP(nt) = 0.5 * static_cast<double>(n);
  }
}

// The by-species lists of the integrated store.
void by_species(KinCfg& v) {
  // Run this after the last reaction() call, since it scans the finished reactant and product
  // lists. For each component it records the reaction and the slot. H2 in net_reversible is a
  // reactant of reactions 1 and 3 at slots 2 and 5 and a product of reaction 2 at slot 2, so
  // SPRPTR(2) = 3 and SPPPTR(2) = 2.
  const fint nc = v.KDIMS(1);
  fint pr = 1, pp = 1;
  v.SPRPTR(1) = v.SPPPTR(1) = 1;
  for (fint i = 1; i <= nc; ++i) {
    for (fint r = 1; r <= *v.NRXN; ++r) {
      for (fint j = v.INTPPTR(r); j < v.INTPPTR(r + 1); ++j)
        if (v.INTPIDX(j) == i) v.SPPRXN(pp) = r, v.SPPPOS(pp) = j, ++pp;
      for (fint j = v.INTRPTR(r); j < v.INTRPTR(r + 1); ++j)
        if (v.INTRIDX(j) == i) v.SPRRXN(pr) = r, v.SPRPOS(pr) = j, ++pr;
    }
    v.SPRPTR(i + 1) = pr;
    v.SPPPTR(i + 1) = pp;
  }
}

void net_empty(KinCfg& v) { frame(v); }

void net_reversible(KinCfg& v) {
  frame(v);
  // CH4 is the prefixed component, which leaves three plain ones. With two reversible reactions
  // among three there are five directions, so the file has 183 + 3 + 2 + 5 = 193 records.
  components(v, {"H2", "N2", "NH3", "CH4"}, {}, {4});
  reaction(v, "NH3SYN", {{2, 1.0}, {1, 3.0}}, {{3, 2.0}}, true);
  reaction(v, "CRACK", {{4, 1.0}}, {{1, 2.0}}, false, 2);
  reaction(v, "REFORM", {{4, 1.0}, {1, 0.5}}, {{3, 1.5}}, true, 2);
  by_species(v);
}

void net_extended(KinCfg& v) {
  frame(v);
  components(v, {"C2H6", "C2H4", "H2", "CH4"});
  reaction(v, "DEHYD", {{1, 1.0}}, {{2, 1.0}, {3, 1.0}});
  reaction(v, "GROUPS", {{1, 1.0}}, {{2, 1.0}, {3, 1.0}, {4, 1.0}});
  v.RXNREC(1, 2) = 2;
  v.RXNREC(2, 2) = 601;
  *v.NEXT = 1;
  *v.NEXTCF = 3;
  v.EXTRXN(1) = 2;
  v.EXTNGR(1) = 2;
  *v.NEXGRP = 2;
  *v.NEXGPT = 4;
  // Four pointers bound three lists, as many as reaction 2 has products: entries 1 and 2, entry 3,
  // and entry 4. NEXGPT counts the pointers, one more than the lists.
  const fint ptr[] = {1, 3, 4, 5}, idx[] = {1, 2, 1, 2};
  const double mul[] = {1.0, 1.0, 2.0, 1.0};
  for (int k = 0; k < 4; ++k) v.EXGPTR(k + 1) = ptr[k], v.EXGIDX(k + 1) = idx[k], v.EXGMUL(k + 1) = mul[k];
  by_species(v);
}

void net_activity(KinCfg& v) {
  frame(v);
  components(v, {"CO", "H2", "CH3OH"});
  reaction(v, "MEOH", {{1, 1.0}, {2, 2.0}}, {{3, 1.0}});
  reaction(v, "MEOHR", {{3, 1.0}}, {{1, 1.0}, {2, 2.0}});
  reaction(v, "SIDE", {{1, 1.0}}, {{1, 1.0}});
  *v.NACTCL = 2;
  put_name(v.ACTNAM, 1, "Coke");
  put_name(v.ACTNAM, 2, "Sinter");
  v.ACTTAB(1, 1) = 1, v.ACTTAB(2, 1) = 1, v.ACTTAB(3, 1) = 1, v.ACTTAB(4, 1) = 1;
  v.ACTTAB(1, 2) = 2, v.ACTTAB(2, 2) = 3, v.ACTTAB(3, 2) = 2, v.ACTTAB(4, 2) = 2;
  // Reaction 1 in both classes, reaction 3 in class 2.
  v.RXNREC(23, 1) = 1;
  v.RXNREC(23, 3) = 2;
  *v.NACTPT = 3;
  // RXNREC(23) names a row of ACTPTR, and the row bounds a stretch of ACTLST. Row 1 covers entries
  // 1 and 2, so reaction 1 belongs to classes 1 and 2; row 2 covers entry 3, so reaction 3 belongs
  // to class 2. NACTPT counts three pointers for these two rows.
  v.ACTPTR(1) = 1, v.ACTPTR(2) = 3, v.ACTPTR(3) = 4;
  v.ACTLST(1) = 1, v.ACTLST(2) = 2, v.ACTLST(3) = 2;
  // Five differs on purpose from the three list entries: a load rebuilds the pairs from ACTLST,
  // and the count must come back as 3.
  kinrx::act_pairs().count = 5;  // the statements' pairs, duplicates included
  by_species(v);
}

void net_user(KinCfg& v) {
  frame(v);
  components(v, {"C2H4", "H2O", "C2H5OH"});
  reaction(v, "HYDR", {{1, 1.0}, {2, 1.0}}, {{3, 1.0}});
  v.RXNREC(3, 1) = 1;
  v.RXNREC(24, 1) = 242;
  fint* cnt[] = {v.USRCNT1, v.USRCNT2, v.USRCNT3, v.USRCNT4, v.USRCNT5, v.USRCNT6};
  for (int k = 0; k < 6; ++k) *cnt[k] = k + 1;
  // Each list holds as many entries as its count: keys 1 to 5 go with
  // counts 2 to 6, the names 2 to 4 with counts 2 to 4.
  kinrx::Mat<fint>* keys[] = {&v.USRKEY1, &v.USRKEY2, &v.USRKEY3, &v.USRKEY4, &v.USRKEY5};
  // The value tells list, entry and word apart, so swapped lists cannot compare equal: word 2 of
  // entry 4 in USRKEY3 is 3042.
  for (int m = 0; m < 5; ++m)
    for (fint j = 1; j <= m + 2; ++j)
      for (fint w = 1; w <= 3; ++w) (*keys[m])(w, j) = 1000 * (m + 1) + 10 * j + w;
  put_name(v.USRNAM1, 1, "UCLASS1");
  for (fint j = 1; j <= 2; ++j) put_name(v.USRNAM2, j, "U2_" + std::to_string(j));
  for (fint j = 1; j <= 3; ++j) put_name(v.USRNAM3, j, "U3_" + std::to_string(j));
  for (fint j = 1; j <= 4; ++j) put_name(v.USRNAM4, j, "U4_" + std::to_string(j));
  for (fint j = 1; j <= 5; ++j) v.USRVAL(j) = 1.5 * static_cast<double>(j);
  for (fint j = 1; j <= 6; ++j) v.USRVAL2(j) = -2.0 * static_cast<double>(j);
  // Column 1 takes 21 to 30, while frame() put 1 to 10 into column 0, which this array has in
  // addition to the numbered columns.
  for (fint w = 1; w <= 10; ++w) v.USRCLS(w, 1) = 20 + w;
  by_species(v);
}

// Every integrated slot in use: 900 reactions of one reactant each, the
// last order entry ending where the reactants end.
void net_full(KinCfg& v) {
  frame(v);
  components(v, {"H2", "H2O"});
  for (int i = 1; i <= 900; ++i) reaction(v, "R" + std::to_string(i), {{1, 1.0}}, {{2, 1.0}});
  by_species(v);
}

// The arguments the data set carries (COMPNLEN and KCOMPID are rebuilt by
// the component step).
const char* const kCarried[] = {
    "CFGOPT",  "KINOPT",  "KDIMS",   "COMPNAM", "COMPTAB", "SPCLST",  "PSSSPC",  "ATOMCNT", "PLAINIDS", "SPCPOS",
    "NRXDIR",  "NRXN",    "INTRPTR", "INTPPTR", "INTRIDX", "INTPIDX", "INTRCOEF", "INTPCOEF", "SPRPTR",  "SPPPTR",
    "SPRRXN",  "SPRPOS",  "SPPRXN",  "SPPPOS",  "RXNREC",  "NREV",    "NEXT",    "NEXTCF",  "EXTRXN",   "NPSS",
    "PSSRPTR", "PSSPPTR", "PSSRIDX", "PSSPIDX", "PSSRCOEF", "PSSPCOEF", "PSSREC", "NEQL",    "EQLRPTR",  "EQLPPTR",
    "EQLRIDX", "EQLPIDX", "EQLRCOEF", "EQLPCOEF", "EQLREC", "EQLRAD",  "EQSRPTR", "EQSPPTR", "EQSRLST",  "EQSPLST",
    "RXNLNA",  "RXNEA",   "KEQCOF",  "KEQCOFE", "KEQMUL",  "KEQMULE", "RXNTEXP", "RXNNAM",  "PSSNAM",   "EQLNAM",
    "NACTCL",  "ACTTAB",  "ACTNAM",  "NACTPT",  "ACTPTR",  "ACTLST",  "NEXGRP",  "NEXGPT",  "EXTNGR",   "EXGPTR",
    "EXGIDX",  "EXGMUL",  "USRCNT1", "USRCNT2", "USRCNT3", "USRCNT4", "USRCNT5", "USRCNT6", "USRKEY1",  "USRKEY2",
    "USRKEY3", "USRNAM1", "USRNAM2", "USRNAM3", "USRNAM4", "USRKEY4", "USRKEY5", "USRVAL",  "USRVAL2",  "USRCLS",
    "UNITCNV", "KINUNIT", "KINRPAR", "ORDPTR",  "ORDIDX",  "ORDEXP",  "KCOMPID", "COMPNLEN"};

// Gives a 0-based index, or -1 for an unknown name. The host's arg() counts from 1, hence the k +
// 1 at its calls.
int arg_index(const std::string& name) {
  for (int k = 0; k < kinrx::KINCFG_NARGS; ++k)
    if (name == kinrx::kKinCfgArgSpecs[k].name) return k;
  return -1;
}

// Name of the first carried argument whose bytes differ, and the element.
std::string first_difference(Host& x, Host& y) {
  // Compares whole arrays byte by byte, including parts beyond the counts in use, so numbers and
  // blank-padded names need no separate treatment. The element in the message is the 1-based
  // position in storage order: with 8-byte elements, byte 17 lies in element 3.
  for (const char* n : kCarried) {
    const int k = arg_index(n);
    if (k < 0) return std::string("no argument ") + n;
    const auto& s = kinrx::kKinCfgArgSpecs[k];
    const std::size_t bytes = static_cast<std::size_t>(s.count) * s.elem;
    const auto* p = static_cast<const unsigned char*>(x.h->arg(k + 1));
    const auto* q = static_cast<const unsigned char*>(y.h->arg(k + 1));
    for (std::size_t b = 0; b < bytes; ++b)
      if (p[b] != q[b]) return std::string(n) + " element " + std::to_string(b / s.elem + 1);
  }
  return "";
}

struct NetCase {
  const char* name;
  void (*fill)(KinCfg&);
  fint records;  // records the table gives for this network
};

// 183 records with every optional group empty, plus one per plain
// component, reversible reaction, reaction direction, dynamic-equilibrium
// reaction and two per equilibrium-ratio reaction.
const NetCase kNets[] = {
    {"empty", net_empty, 183},
    {"reversible", net_reversible, 183 + 3 + 2 + 5},
    {"extended", net_extended, 183 + 4 + 2},
    {"activity", net_activity, 183 + 3 + 3},
    {"user", net_user, 183 + 3 + 1},
    {"full", net_full, 183 + 2 + 900},
};

struct Rec {
  std::size_t at;   // offset of the payload
  std::uint32_t len;
};

// The records of a file in the common framing; fails the test on a bad
// frame.
std::vector<Rec> frames(const std::string& f) {
  // A record is a 4-byte length, the payload and the same length again, so it takes 8 + a bytes.
  // Record 1 with 10 bytes has its payload at offset 4, and that of record 2 starts at 22. An
  // empty payload is a valid record of 8 bytes.
  std::vector<Rec> out;
  std::size_t p = 0;
  while (p < f.size()) {
    std::uint32_t a = 0, b = 0;
    EXPECT_LE(p + 4, f.size());
    std::memcpy(&a, f.data() + p, 4);
    EXPECT_LE(p + 8 + a, f.size());
    // EXPECT does not leave the function, so this break is what keeps the trailing length from
    // being read behind the end of the string.
    if (p + 8 + a > f.size()) break;
    std::memcpy(&b, f.data() + p + 4 + a, 4);
    EXPECT_EQ(a, b) << "record " << out.size() + 1;
    out.push_back({p + 4, a});
    p += 8 + a;
  }
  return out;
}

TEST_F(KsdTest, NetworksTravelWhole) {
  for (const NetCase& c : kNets) {
    SCOPED_TRACE(c.name);
    Host a(dir), b(dir);
    c.fill(a.v());
    kinrx::Reader& r = kinrx::reader();
    kinrx::fassign(r.sysid, sizeof r.sysid, "SYS-1");
    for (int w = 0; w < 7; ++w) r.rxndef[w] = 3 * w + 1;
    const fint npairs = kinrx::act_pairs().count;
    ASSERT_EQ(a.run(0), 0) << err();
    EXPECT_EQ(static_cast<fint>(frames(slurp(dir / "NET.ksd")).size()), c.records);

    // Both hosts use the same reader and pair list. Without changing these values between the
    // write and the load, the checks below would pass even if the load restored nothing.
    kinrx::fassign(r.sysid, sizeof r.sysid, "other");
    for (int w = 0; w < 7; ++w) r.rxndef[w] = 0;
    kinrx::act_pairs().count = 77;
    ASSERT_EQ(b.run(1), 0) << err();
    EXPECT_EQ(first_difference(a, b), "");
    EXPECT_EQ(std::string(r.sysid, 10), "SYS-1     ");
    for (int w = 0; w < 7; ++w) EXPECT_EQ(r.rxndef[w], 3 * w + 1);
    if (std::string(c.name) == "activity") {
      // The pairs that a later ACTCLS sorts: one per list entry.
      const kinrx::ActPairs& p = kinrx::act_pairs();
      ASSERT_EQ(p.count, 3);
      kinrx::ActPairs& q = kinrx::act_pairs();
      EXPECT_EQ(q.rxn(1), 1);
      EXPECT_EQ(q.cls(1), 1);
      EXPECT_EQ(q.rxn(2), 1);
      EXPECT_EQ(q.cls(2), 2);
      EXPECT_EQ(q.rxn(3), 3);
      EXPECT_EQ(q.cls(3), 2);
      (void)npairs;
    }
    EXPECT_EQ(err(), "");
    // Attaching the buffer again empties it, so the next network is judged by its own messages.
    refhost::unit_attach_buffer(kErr);
  }
}

TEST_F(KsdTest, LastOrderPointerAfterAFullLoad) {
  Host a(dir), b(dir);
  net_full(a.v());
  ASSERT_EQ(a.run(0), 0) << err();
  // A value no pointer can have shows that the load itself sets entry 901. It follows from the
  // last reaction: its orders start at 900 and it has one reactant, giving 901.
  b.v().ORDPTR(901) = -5;
  ASSERT_EQ(b.run(1), 0) << err();
  // Entry 901 is not in the data set; 900 reactions of one reactant each.
  EXPECT_EQ(b.v().ORDPTR(900), 900);
  EXPECT_EQ(b.v().ORDPTR(901), 901);
}

TEST_F(KsdTest, RecordFramingOfATinyNetwork) {
  Host a(dir);
  KinCfg& v = a.v();
  frame(v);
  components(v, {"H2", "N2"}, {}, {2});
  reaction(v, "R1", {{2, 1.0}}, {{1, 2.0}}, true);
  ASSERT_EQ(a.run(0), 0) << err();
  const std::string f = slurp(dir / "NET.ksd");
  const auto rec = frames(f);
  // 183 + one plain component + one reversible reaction + two directions.
  ASSERT_EQ(rec.size(), 187u);
  // The record number counts from 1 as in the tables, the word inside it from 0. Integers in the
  // file are 8 bytes wide, and memcpy reads them from offsets that need not be aligned.
  auto i8 = [&](std::size_t r, std::size_t k) {
    std::int64_t x = 0;
    std::memcpy(&x, f.data() + rec[r - 1].at + 8 * k, 8);
    return x;
  };
  struct Want {
    std::size_t rec;
    std::uint32_t bytes;
  };
  // Sizes follow from word counts: 40 option words give 320 bytes, two names of 32 characters give
  // 64. Some arrays are written at full size even when unused: ACTPTR has 901 words, 7208 bytes,
  // and ACTLST 900 times 100 words, 720000 bytes, although this network has no activity class.
  const Want sizes[] = {{1, 10}, {2, 8}, {3, 320}, {5, 120}, {7, 80}, {8, 64}, {10, 16}, {26, 0}, {27, 16},
                        {28, 16}, {33, 8}, {38, 16}, {40, 16}, {50, 8}, {75, 24},
                        // names: two directions of 12 characters, the second blank
                        {115, 12}, {116, 12},
                        // activity table rows, ACTPTR, ACTLST, ACTNAM, USRCLS
                        {125, 800}, {137, 7208}, {138, 720000}, {139, 2000}, {173, 3280}, {185, 7200}, {186, 24000}, {187, 24000}};
  for (const Want& w : sizes) EXPECT_EQ(rec[w.rec - 1].len, w.bytes) << "record " << w.rec;
  EXPECT_EQ(f.substr(rec[0].at, 10), "SYS-1     ");
  EXPECT_EQ(i8(2, 0), 40);
  EXPECT_EQ(i8(3, 4), 105);
  EXPECT_EQ(i8(9, 0), 16);
  EXPECT_EQ(i8(33, 0), 1);                           // the plain component's number
  EXPECT_EQ(f.substr(rec[7].at + 32, 32), "N2" + std::string(30, ' '));
  EXPECT_EQ(i8(37, 0), 1);                           // NRXN
  EXPECT_EQ(i8(75, 0), 1);                           // NREV
  EXPECT_EQ(f.substr(rec[114].at, 12), "R1          ");
  EXPECT_EQ(f.substr(rec[115].at, 12), std::string(12, ' '));
}

// ---- Fortran programs on both sides -----------------------------------------

std::string run_fortran(const std::string& prog, const fs::path& file, const fs::path& out, int* status) {
  // The quotes keep blanks in the file paths from splitting them. Standard error goes to the same
  // file as the output, so a runtime message of the Fortran program appears in the text that the
  // test prints on failure.
  std::string cmd = std::string(KINRX_BINARY_DIR) + "/ftn_" + prog + " '" + file.string() + "' > '" + out.string() +
                    "' 2>&1";
  *status = std::system(cmd.c_str());
  return slurp(out);
}

TEST_F(KsdTest, FortranReadsADataSetWrittenHere) {
  Host a(dir);
  net_reversible(a.v());
  ASSERT_EQ(a.run(0), 0) << err();
  int st = 0;
  // The Fortran side sees what is in the file, not what is in the arrays: its PLAIN line shows
  // component numbers 1 2 3. The option values 105, 112 and 140 are words 5, 12 and 40 from
  // frame().
  const std::string got = run_fortran("ksd_read", dir / "NET.ksd", dir / "out.txt", &st);
  EXPECT_EQ(st, 0) << got;
  EXPECT_EQ(got,
            "SYSID SYS-1     \n"
            "CFGOPT 40 105 112 140\n"
            "KINOPT 15 201 215\n"
            "KDIMS 10 4 0 3\n"
            "COMP H2 N2 NH3 CH4\n"
            "PLAIN 1 2 3\n"
            "NRXN 3 DIR 5\n"
            "INTRPTR 1 3 4 6\n"
            "INTRIDX 2 1 4 4 1 0\n"
            "INTRCOEF 1.00 3.00 1.00 1.00 0.50 0.00\n"
            "REV 1 0 2\n"
            "NREV 2\n"
            "RECORDS 193\n");
}

TEST_F(KsdTest, DataSetWrittenByFortranLoadsHere) {
  int st = 0;
  const std::string got = run_fortran("ksd_write", dir / "FTN.ksd", dir / "out.txt", &st);
  ASSERT_EQ(st, 0) << got;
  Host b(dir, "ftn");
  ASSERT_EQ(b.run(1), 0) << err();
  KinCfg& v = b.v();
  EXPECT_EQ(std::string(kinrx::reader().sysid, 10), "FTNSYS    ");
  EXPECT_EQ(v.CFGOPT(5), 52);
  EXPECT_EQ(v.KDIMS(1), 3);
  // Identifiers and name lengths are not taken from the file. The load looks the names up in the
  // host, so these lines show that names padded by Fortran are found.
  EXPECT_EQ(v.KCOMPID(3), comp_id("NH3"));
  EXPECT_EQ(v.COMPNLEN(3), 3);
  EXPECT_EQ(v.PLAINIDS(2), comp_id("N2"));
  EXPECT_EQ(*v.NRXN, 1);
  EXPECT_EQ(v.INTRPTR(2), 3);
  EXPECT_EQ(v.INTRIDX(1), 2);
  EXPECT_EQ(v.INTRCOEF(2), 3.0);
  EXPECT_EQ(v.INTPIDX(1), 3);
  EXPECT_EQ(v.RXNREC(2, 1), 101);
  EXPECT_EQ(v.RXNLNA(1), 10.5);
  EXPECT_EQ(std::string(v.RXNNAM(1), 12), "AMMONIA     ");
  EXPECT_EQ(v.ORDPTR(2), 3);
  EXPECT_EQ(v.ORDEXP(2), 3.0);
  EXPECT_EQ(v.KINRPAR(8), 0.5);
  EXPECT_EQ(v.UNITCNV(3, 1), 1.0);
}

// ---- damaged and inconsistent files ------------------------------------------

// The error box text lines on a unit, without the five-column indent.
std::vector<std::string> box_lines(const std::string& unit) {
  // Drops blank lines and the two frame lines. Box text is indented by seven columns, so two
  // blanks stay in front of each expected line.
  std::vector<std::string> out;
  std::istringstream in(unit);
  for (std::string l; std::getline(in, l);)
    if (l.size() > 5 && l.find("+---") == std::string::npos) out.push_back(l.substr(5));
  return out;
}

struct Patch {
  const char* name;
  bool tiny;         // the tiny network (else the empty one)
  std::size_t rec;   // record to patch
  std::size_t word;  // integer in it (from 0)
  std::int64_t value;
  std::vector<std::string> box;  // expected text lines
  bool loaded;                   // components loaded
};

std::string kf(const std::string& n) { return "  Kinetic System File \"" + n + "\""; }

std::vector<std::string> limit_box(const std::string& limit, const std::string& cap, const std::string& v,
                                   const std::string& n = "net") {
  // The cap and the value must arrive already right-aligned in six columns, such as "   200".
  return {kf(n), "  " + limit + " of executable = " + cap, "  to small to load mechanism.",
          "  Minimum " + limit + " required = " + v, "  Contact QVRT for assistance."};
}

std::vector<std::string> invalid_box(std::size_t rec, const std::string& v) {
  // Pads to the field widths of the message: six columns for the record number and twenty for the
  // value. Record 42 gets four blanks in front and "-1" gets eighteen.
  std::string r = std::to_string(rec);
  return {kf("net"), "  Invalid entry at element number " + std::string(6 - r.size(), ' ') + r,
          "  Value read = " + std::string(20 - v.size(), ' ') + v, "  Contact QVRT for assistance."};
}

// Three plain components and one direction give 183 + 3 + 1 = 187 records. Each plain component
// adds a record after number 32, which moves the reaction count from record 36 in the empty
// network to record 39 here.
void tiny(KinCfg& v) {
  frame(v);
  components(v, {"H2", "N2", "NH3"});
  reaction(v, "NH3SYN", {{2, 1.0}, {1, 3.0}}, {{3, 2.0}});
  by_species(v);
}

TEST_F(KsdTest, RefusedFiles) {
  // Record positions: the empty network's count records come at fixed
  // places; the tiny network has three plain components after record 32.
  const Patch cases[] = {
      {"check 1 components", false, 7, 0, 201, limit_box("MAX_COMPONENTS", "   200", "   201"), false},
      {"check 2 reactions", true, 39, 0, 901, limit_box("MAX_INT_RXN", "   900", "   901"), true},
      {"check 3 reactant slots", false, 37, 0, 3001, limit_box("MAX_INTRXN_(R/P)COEF", "  3000", "  3001"), false},
      {"check 4 product slots", true, 41, 1, 4001, limit_box("MAX_INTRXN_(R/P)COEF", "  4000", "  4001"), true},
      {"check 5 extended", false, 74, 1, 201, limit_box("MAX_EXT_RXN", "   200", "   201"), false},
      {"check 6 reversible", false, 74, 0, 901, limit_box("MAX_REV_RXN", "   900", "   901"), false},
      {"check 7 dynamic eq", true, 79, 0, 2, limit_box("MAX_PSS_RXN", "     1", "     2"), true},
      {"check 8 dyn reactants", false, 77, 0, 2, limit_box("MAX_PSSRXN_COEF", "     1", "     2"), false},
      {"check 9 dyn products", false, 78, 0, 2, limit_box("MAX_PSSRXN_COEF", "     1", "     2"), false},
      {"check 10 eq ratio", false, 89, 0, 2, limit_box("MAX_EQL_RXN", "     1", "     2"), false},
      {"check 11 eql reactants", false, 90, 0, 2, limit_box("MAX_EQLRXN_COEF", "     1", "     2"), false},
      {"check 12 eql products", true, 94, 0, 2, limit_box("MAX_EQLRXN_COEF", "     1", "     2"), true},
      {"CFGOPT count", false, 2, 0, 41, limit_box("CFGOPT_WORDS", "    40", "    41"), false},
      {"KINOPT count", false, 4, 0, 16, limit_box("KINOPT_WORDS", "    15", "    16"), false},
      {"KDIMS count", false, 6, 0, 11, limit_box("KDIMS_WORDS", "    10", "    11"), false},
      {"COMPTAB words", false, 9, 0, 17, limit_box("COMPTAB_WORDS", "    16", "    17"), false},
      {"RXNREC words", false, 49, 0, 25, limit_box("RXNREC_WORDS", "    24", "    25"), false},
      {"activity classes", false, 120, 0, 101, limit_box("MAX_ACT_CLASSES", "   100", "   101"), false},
      {"group pointers", false, 137, 0, 2002, limit_box("MAX_EXTGRP_PTR", "  2001", "  2002"), false},
      {"user list", false, 143, 0, 301, limit_box("MAX_USER_LIST", "   300", "   301"), false},
      {"species above NC", false, 7, 4, 1, invalid_box(7, "1"), false},
      {"negative reactions", false, 36, 0, -1, invalid_box(36, "-1"), false},
      {"plain component past NC", true, 34, 0, 4, invalid_box(34, "4"), true},
      {"reactant names no component", true, 42, 1, 9, invalid_box(42, "9"), true},
      {"pointers descend", true, 40, 1, 0, invalid_box(40, "0"), true},
      {"by-species reaction past NRXN", true, 48, 0, 2, invalid_box(48, "2"), true},
  };
  for (const Patch& c : cases) {
    SCOPED_TRACE(c.name);
    Host a(dir), b(dir);
    if (c.tiny) tiny(a.v());
    else net_empty(a.v());
    ASSERT_EQ(a.run(0), 0) << err();
    const fs::path p = dir / "NET.ksd";
    std::string f = slurp(p);
    const auto rec = frames(f);
    ASSERT_LT(c.rec - 1, rec.size());
    // The patched word must lie inside the payload. Otherwise the copy would hit the trailing
    // length, and the load would fail on the framing rather than on the value.
    ASSERT_LE(8 * (c.word + 1), rec[c.rec - 1].len);
    std::memcpy(f.data() + rec[c.rec - 1].at + 8 * c.word, &c.value, 8);
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the load opens it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << f;
    refhost::unit_attach_buffer(kErr);
    refhost::unit_attach_buffer(kStd);
    // A mark that no component lookup leaves behind. The empty network has no component, so the
    // mark stays there. In the tiny network the refused value comes after the names, and the
    // components are loaded although the load reports an error.
    b.v().KCOMPID(1) = -7;
    // Host::run() also checks the guards here, so a count above the limit has to be refused before
    // the array it sizes is filled.
    EXPECT_EQ(b.run(1), 1);
    auto lines = box_lines(err());
    EXPECT_EQ(lines, c.box);
    EXPECT_EQ(out(), err());
    EXPECT_EQ(b.v().KCOMPID(1) != -7, c.loaded);
    // The comparison is strict because the record holding NRXN may be the patched one. For later
    // records the count was already stored when the load gave up, and it is not taken back.
    if (c.rec > (c.tiny ? 39u : 36u)) {
      EXPECT_EQ(*b.v().NRXN, c.tiny ? 1 : 0);  // read before the failure
    }
  }
}

TEST_F(KsdTest, DamagedFilesEndLikeTheEndOfFile) {
  Host a(dir);
  tiny(a.v());
  ASSERT_EQ(a.run(0), 0) << err();
  const std::string good = slurp(dir / "NET.ksd");
  const auto rec = frames(good);
  ASSERT_EQ(rec.size(), 187u);
  struct Cut {
    const char* name;
    std::string file;
    fint element;
  };
  std::string wrong_marker = good;
  // Changes the first byte of the trailing length. Record 3 has 320 bytes, whose low byte is 0x40
  // on a little-endian machine, so the marker then reads 383 against a leading 320.
  wrong_marker[rec[2].at + rec[2].len] = 0x7f;  // trailing marker of record 3
  std::string short_rec = good.substr(0, rec[6].at - 4);
  const std::uint32_t small = 40;
  std::string shortened = short_rec;
  // Both lengths of the new record agree at 40, so the framing is right and the record is merely
  // too short: KDIMS needs 80 bytes. The load must report it like an early end of file.
  shortened.append(reinterpret_cast<const char*>(&small), 4).append(good.substr(rec[6].at, 40)).append(
      reinterpret_cast<const char*>(&small), 4);  // KDIMS record of 5 words
  // The element named in the message is the record that could not be read whole. A cut exactly
  // between records 7 and 8 therefore reports 8, and losing the last five bytes reports 187.
  const Cut cuts[] = {
      {"empty file", "", 1},
      {"inside record 1", good.substr(0, 9), 1},
      {"before record 8", good.substr(0, rec[7].at - 4), 8},
      {"inside record 50", good.substr(0, rec[49].at + 3), 50},
      {"inside the last record", good.substr(0, good.size() - 5), 187},
      {"length markers disagree", wrong_marker, 3},
      {"short record", shortened, 7},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "NET.ksd", std::ios::binary | std::ios::trunc) << c.file;
    refhost::unit_attach_buffer(kErr);
    refhost::unit_attach_buffer(kStd);
    Host b(dir);
    b.v().KCOMPID(1) = -7;
    EXPECT_EQ(b.run(1), 1);
    const std::string e = std::to_string(c.element);
    const std::vector<std::string> want = {kf("net"), "  Unexpected end of file during read",
                                           "  at element number " + std::string(6 - e.size(), ' ') + e,
                                           "  Contact QVRT for assistance."};
    EXPECT_EQ(box_lines(err()), want);
    // Unlike a refused value, a broken read skips the component step even when the names came
    // through, as with the cuts in records 50 and 187.
    EXPECT_EQ(b.v().KCOMPID(1), -7);  // no component loaded
  }
}

TEST_F(KsdTest, OpenCloseComponentAndWriteFailures) {
  {
    SCOPED_TRACE("missing file, name in lower case");
    Host b(dir, "ABC");
    EXPECT_EQ(b.run(1), 1);
    EXPECT_EQ(box_lines(err()), std::vector<std::string>{"  Opening \"abc\" kinetic system file."});
  }
  {
    SCOPED_TRACE("long slot name shown cut to 12");
    refhost::unit_attach_buffer(kErr);
    Host b(dir, "VERYLONGNAME123");
    EXPECT_EQ(b.run(1), 1);
    EXPECT_EQ(box_lines(err()), std::vector<std::string>{"  Opening \"verylongname\" kinetic system file."});
  }
  {
    SCOPED_TRACE("unknown component: one box, the others loaded");
    refhost::unit_attach_buffer(kErr);
    Host a(dir);
    tiny(a.v());
    ASSERT_EQ(a.run(0), 0);
    std::string f = slurp(dir / "NET.ksd");
    const auto rec = frames(f);
    // Record 8 holds names of 32 characters, so offset 32 is the second one, N2. Its remaining
    // characters are already blank, and the name reads as XENONIUM alone.
    std::memcpy(f.data() + rec[7].at + 32, "XENONIUM", 8);
    std::ofstream(dir / "NET.ksd", std::ios::binary | std::ios::trunc) << f;
    Host b(dir);
    EXPECT_EQ(b.run(1), 1);
    const std::vector<std::string> want = {kf("net"), "  Unable to load component \"XENONIUM\" from VRN or INI",
                                           "  Likely due to inconsistent VRN.INI file.",
                                           "  Contact QVRT for assistance."};
    EXPECT_EQ(box_lines(err()), want);
    EXPECT_EQ(b.v().KCOMPID(1), comp_id("H2"));
    EXPECT_EQ(b.v().KCOMPID(3), comp_id("NH3"));
    // The failed component does not shift the list: the third plain entry still belongs to NH3.
    EXPECT_EQ(b.v().PLAINIDS(3), comp_id("NH3"));
  }
  {
    SCOPED_TRACE("full disk");
    refhost::unit_attach_buffer(kErr);
    Host a(dir);
    tiny(a.v());
    // Makes the next write fail, which is the one for record 1, hence element 1 in the message.
    refhost::fail_next("KRXIO_UWRITE");
    EXPECT_EQ(a.run(0), 1);
    const std::vector<std::string> want = {"  Writing \"net\" kinetic system file.",
                                           "  Write failed at element number      1"};
    EXPECT_EQ(box_lines(err()), want);
  }
  {
    SCOPED_TRACE("failed close after a read: no component step");
    refhost::unit_attach_buffer(kErr);
    Host a(dir);
    tiny(a.v());
    ASSERT_EQ(a.run(0), 0);
    Host b(dir);
    b.v().KCOMPID(1) = -7;
    // Set after the data set has been written, so that it hits the close of the load and not that
    // of the write.
    refhost::fail_next("KRXIO_CLOSE");
    EXPECT_EQ(b.run(1), 1);
    EXPECT_EQ(box_lines(err()), std::vector<std::string>{"  Closing \"net\" kinetic system file."});
    EXPECT_EQ(b.v().KCOMPID(1), -7);
  }
  {
    SCOPED_TRACE("inconsistent plain-component count is not written");
    refhost::unit_attach_buffer(kErr);
    Host a(dir);
    tiny(a.v());
    // The component table marks three components as plain while the count now says two. The write
    // has to fail, since the number of records depends on this count.
    a.v().KDIMS(6) = 2;
    EXPECT_EQ(a.run(0), 1);
  }
}

TEST_F(KsdTest, NamesBeyondTheReactionsAreBlank) {
  // Directions beyond the reactions: written blank, never read from the
  // name array past NRXN.
  Host a(dir), b(dir);
  tiny(a.v());
  *a.v().NRXDIR = 4;
  // With NRXN at 1 and four directions, four name records are written. The stale second name must
  // not reach the file, and the one put into the other host must be replaced by blanks.
  put_name(a.v().RXNNAM, 2, "STALE");
  ASSERT_EQ(a.run(0), 0);
  put_name(b.v().RXNNAM, 2, "KEEP");
  ASSERT_EQ(b.run(1), 0) << err();
  EXPECT_EQ(std::string(b.v().RXNNAM(1), 12), "NH3SYN      ");
  EXPECT_EQ(std::string(b.v().RXNNAM(2), 12), std::string(12, ' '));
  EXPECT_EQ(*b.v().NRXDIR, 4);
}

TEST_F(KsdTest, SystemDataSetStatementLoadsTheSet) {
  Host a(dir);
  net_reversible(a.v());
  ASSERT_EQ(a.run(0), 0);
  kinrx_test::CfgPass pass("LOADER");
  fs::copy_file(dir / "NET.ksd", pass.dir() / "NET.ksd");
  pass.cfg("SYSTEM DATA SET = net\n");
  EXPECT_EQ(pass.run(1), 0) << pass.err();
  KinCfg& v = pass.v();
  EXPECT_EQ(*v.NRXN, 3);
  EXPECT_EQ(v.INTRPTR(4), 6);
  EXPECT_EQ(v.KCOMPID(4), comp_id("CH4"));
  // frame() wrote 106, 112 and 205 into these three words, so the values expected here are set by
  // the pass after the load has replaced the options.
  EXPECT_EQ(v.CFGOPT(6), 62);
  EXPECT_EQ(v.CFGOPT(12), 1);
  EXPECT_EQ(v.KINOPT(5), 1);
  EXPECT_EQ(v.CFGOPT(7), 107);  // the loaded options replace the entry values
}

}  // namespace

namespace {

// A network compiled from statements, written at the end of its pass and
// loaded by a second configuration.
constexpr const char* kNetworkCfg =
    "REACTION COMPONENTS = CH4, H2O, CO, H2, CO2\n"
    "REACTION MECHANISM\n"
    "SMR : CH4 + H2O => CO + 3*H2\n"
    "WGS : CO + H2O <=> CO2 + H2\n"
    "MET : CO + 3*H2 => CH4 + H2O\n"
    "END\n"
    "ACTIVITY CLASS NAME = Coke, Sulfur\n"
    "ACTIVITY (3, WGS) = Sulfur, Coke\n"
    "ACTIVITY (SMR) = COKE\n"
    "CREATE BINARY SYSTEM = YES\n";

// First carried argument that differs between two passes, CFGOPT and
// KINOPT aside (the passes set their own words there).
std::string pass_difference(refhost::KinCfgHost& x, refhost::KinCfgHost& y) {
  // Works on the hosts of two passes. The message has the same form as that of first_difference().
  for (const char* n : kCarried) {
    if (std::string(n) == "CFGOPT" || std::string(n) == "KINOPT") continue;
    const int k = arg_index(n);
    const auto& s = kinrx::kKinCfgArgSpecs[k];
    const std::size_t bytes = static_cast<std::size_t>(s.count) * s.elem;
    const auto* p = static_cast<const unsigned char*>(x.arg(k + 1));
    const auto* q = static_cast<const unsigned char*>(y.arg(k + 1));
    for (std::size_t b = 0; b < bytes; ++b)
      if (p[b] != q[b]) return std::string(n) + " element " + std::to_string(b / s.elem + 1);
  }
  return "";
}

TEST(KsdPass, WrittenAtTheEndOfAPassAndLoadedByAnother) {
  refhost::unit_reset_all();
  kinrx_test::CfgPass first("SRC");
  first.cfg(kNetworkCfg);
  ASSERT_EQ(first.run(1), 0) << first.out();
  ASSERT_TRUE(fs::exists(first.dir() / "SRC.ksd")) << first.out();
  EXPECT_EQ(first.v().CFGOPT(12), 1);
  EXPECT_EQ(first.v().CFGOPT(1), -1);

  // The first round just loads the set. The second adds a kinetic statement that makes the pass
  // process the network again, and the result has to match the first pass in both cases.
  for (const char* extra : {"", "MICROSCOPIC REVERSIBILITY = YES\n"}) {
    SCOPED_TRACE(extra);
    kinrx_test::CfgPass second("LOAD");
    fs::copy_file(first.dir() / "SRC.ksd", second.dir() / "SRC.ksd");
    second.cfg(std::string("SYSTEM DATA SET = src\n") + extra);
    // As in a host process that loads the set first: no pairs in memory.
    std::fill(std::begin(kinrx::act_pairs().list), std::end(kinrx::act_pairs().list), fint{0});
    // The first pass left its pairs in this process-wide list. Left in place, they could hide a
    // load that does not rebuild them for the later processing.
    kinrx::act_pairs().count = 0;
    ASSERT_EQ(second.run(1), 0) << second.out();
    // With a kinetic statement the network is post-processed again; the
    // activity lists come out as they were loaded.
    EXPECT_EQ(pass_difference(first.host(), second.host()), "");
    EXPECT_EQ(second.v().CFGOPT(6), 62);
    EXPECT_EQ(second.v().KINOPT(5), 1);
    EXPECT_EQ(*second.v().NACTCL, 2);
  }
}

}  // namespace

namespace {

TEST(KsdPass, SystemDataSetStatementSlots) {
  refhost::unit_reset_all();
  // The tiny network is written into each pass's directory as needed.
  struct Case {
    const char* name;
    const char* cfg;
    std::int64_t imech;
    const char* slot1;     // name held in slot 1 before the pass
    const char* file;      // data set file present in the directory ("" none)
    std::int64_t nerr;
    std::int64_t nrxn;     // reactions after the pass
    const char* shown;     // a line the messages must hold ("" none)
  };
  // A name already held in slot 1 counts as loaded: no file is needed, nothing is read and the
  // reaction count stays 0, yet the option words are set as after a load. In the last case the bad
  // second statement would add an error, so a count of 1 shows that the pass stopped at the
  // missing file.
  const Case cases[] = {
      {"loads into the slot", "SYSTEM DATA SET = net\n", 1, "", "NET.ksd", 0, 1, ""},
      {"name cut to eight", "SYSTEM DATA SET = Network12\n", 1, "", "NETWORK1.ksd", 0, 1, ""},
      {"already in slot 1", "SYSTEM DATA SET = net\n", 0, "NET", "", 0, 0, ""},
      {"no slot", "SYSTEM DATA SET = other\n", 0, "NET", "", 1, 0, "  insufficient mechanism data slots."},
      {"missing file ends the pass", "SYSTEM DATA SET = gone\nREACTOR CLASS = NONSENSE\n", 1, "", "", 1, 0,
       "  Opening \"gone\" kinetic system file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kinrx_test::CfgPass p("S");
    if (*c.file) {
      // Cutting the four characters of ".ksd" leaves the slot name under which the helper host
      // writes the file, NETWORK1 for the second case.
      Host a(p.dir(), std::string(c.file).substr(0, std::string(c.file).size() - 4));
      tiny(a.v());
      ASSERT_EQ(a.run(0), 0);
    }
    p.cfg(c.cfg);
    put_name(p.v().MECHNAM, 1, c.slot1);
    EXPECT_EQ(p.run(c.imech), c.nerr) << p.out();
    EXPECT_EQ(*p.v().NRXN, c.nrxn);
    if (c.nerr == 0) {
      EXPECT_EQ(*p.v().IMECH, 1);
      EXPECT_EQ(p.v().CFGOPT(6), 62);
      EXPECT_EQ(p.v().CFGOPT(12), 1);
    }
    if (*c.shown) {
      // The five blanks and the line end tie the match to the end of a box line, so a longer
      // message that merely begins with the same text does not count.
      EXPECT_NE(p.err().find(std::string("     ") + c.shown + "\n"), std::string::npos) << p.err();
    }
  }
}

}  // namespace

// The user-kinetics equations: argument lists of every call, the call and
// skip rules of each mode, row shifts, the checks of the routines' answers,
// and the Jacobian values against central differences of the residuals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kinetics/kinoff.h"
#include "kinetics/ukeqn.h"
#include "kinrx_ukin.h"
#include "support/fdcheck.h"
#include "tests/kinetics/ukhost.h"

using namespace kinrx;
using kinrx_test::UkEnv;

namespace {

// ---- the test host's user routines --------------------------------------------

// One call as a routine saw it.
struct Seen {
  char mode;
  char kind;  // 'G', 'C', 'R'
  fint cls, rxn, neq;
  std::vector<fint> uksect;
  std::vector<double> v;  // on entry
};

// A fault a routine commits in its answer, in mode 'S' or 'J'.
enum class Fault { None, LastRowShort, NoEntries, RowZero, RowPast, ColZero, ColPast, CountNegative, CountPast,
                   OnlyLastRow, FewerValues };

struct Host {
  std::vector<Seen> seen;
  char fault_kind = 0;  // the kind of routine that commits the fault
  Fault fault = Fault::None;
  bool set_start = true;  // 'I' sets the start values of the call's variables
} g_host;

// Residual i of a call with tag t over V(1..L):
//   sum_k (0.01 (i + 2k) + 0.1 t) V_k^2 + i V_1 V_L
double coef(fint i, fint k, fint t) { return 0.01 * static_cast<double>(i + 2 * k) + 0.1 * static_cast<double>(t); }

void equations(char kind, const char* mode, fint tag, fint cls, fint rxn, const kinrx_int* uksect, kinrx_real* v,
               const kinrx_int* neq, kinrx_real* res, kinrx_real* jac, kinrx_int* nout, kinrx_int* irow,
               kinrx_int* icol) {
  const fint len = uksect[12] - 1, n = *neq;
  g_host.seen.push_back({*mode, kind, cls, rxn, n, std::vector<fint>(uksect, uksect + 13),
                         std::vector<double>(v, v + len)});
  const Fault f = g_host.fault_kind == kind ? g_host.fault : Fault::None;
  switch (*mode) {
    case 'S': {
      fint e = 0;
      for (fint i = 1; i <= n; ++i) {
        if (f == Fault::OnlyLastRow && i < n) continue;
        for (fint k = 1; k <= len; ++k) {
          irow[e] = i;
          icol[e] = k;
          ++e;
        }
      }
      *nout = e;
      if (f == Fault::LastRowShort) *nout = e - len;  // the last equation left out
      if (f == Fault::NoEntries) *nout = 0;
      if (f == Fault::RowZero) irow[0] = 0;
      if (f == Fault::RowPast) irow[e - 1] = n + 1;
      if (f == Fault::ColZero) icol[1] = 0;
      if (f == Fault::ColPast) icol[2] = len + 1;
      if (f == Fault::CountNegative) *nout = -1;
      if (f == Fault::CountPast) *nout = n * len + 1;
      break;
    }
    case 'I':
      if (!g_host.set_start) break;
      // Each call sets the variables it owns: the global call sections 7 and
      // 8, a class call 9 and 10, a reaction call 11 and 12.
      for (int s = kind == 'G' ? 7 : (kind == 'C' ? 9 : 11), e = s + 2; s < e; ++s)
        for (fint k = uksect[s - 1]; k < uksect[s]; ++k) v[k - 1] = 1000.0 * static_cast<double>(tag) + static_cast<double>(k);
      break;
    case 'J': {
      fint e = 0;
      for (fint i = 1; i <= n; ++i)
        for (fint k = 1; k <= len; ++k)
          jac[e++] = 2.0 * coef(i, k, tag) * v[k - 1] + (k == 1 ? static_cast<double>(i) * v[len - 1] : 0.0) +
                     (k == len ? static_cast<double>(i) * v[0] : 0.0);
      *nout = f == Fault::FewerValues ? e - 1 : e;
      break;
    }
    case 'R':
      for (fint i = 1; i <= n; ++i) {
        double r = static_cast<double>(i) * v[0] * v[len - 1];
        for (fint k = 1; k <= len; ++k) r += coef(i, k, tag) * v[k - 1] * v[k - 1];
        res[i - 1] = r;
      }
      break;
  }
}

void geqn(const char* mode, const char*, const kinrx_int*, const kinrx_int* uksect, kinrx_real* v,
          const kinrx_int* neq, kinrx_real* res, kinrx_real* jac, kinrx_int* nout, kinrx_int* irow, kinrx_int* icol,
          const kinrx_int*, const kinrx_int*, kinrx_int*, kinrx_len, kinrx_len) {
  equations('G', mode, 0, 0, 0, uksect, v, neq, res, jac, nout, irow, icol);
}

void ceqn(const char* mode, const char*, const kinrx_int*, const kinrx_int* iclass, const kinrx_int* uksect,
          kinrx_real* v, const kinrx_int* neq, kinrx_real* res, kinrx_real* jac, kinrx_int* nout, kinrx_int* irow,
          kinrx_int* icol, const kinrx_int*, const kinrx_int*, kinrx_int*, kinrx_len, kinrx_len) {
  equations('C', mode, *iclass, *iclass, 0, uksect, v, neq, res, jac, nout, irow, icol);
}

void reqn(const char* mode, const char*, const kinrx_int*, const kinrx_int* irxn, const kinrx_int* iclass,
          const kinrx_int* nr, const kinrx_int* ridx, const kinrx_real*, const kinrx_int* np, const kinrx_int* pidx,
          const kinrx_real*, const kinrx_int* uksect, kinrx_real* v, const kinrx_int* neq, kinrx_real* res,
          kinrx_real* jac, kinrx_int* nout, kinrx_int* irow, kinrx_int* icol, const kinrx_int*, const kinrx_int*,
          kinrx_int*, kinrx_len, kinrx_len) {
  // The reaction's own entries reach the routine: component 2 is a
  // reactant of reaction 2, component 3 its product.
  if (*irxn == 2) {
    EXPECT_EQ(*nr, 1);
    EXPECT_EQ(ridx[0], 2);
    EXPECT_EQ(*np, 1);
    EXPECT_EQ(pidx[0], 3);
  }
  equations('R', mode, 10 + *irxn, *iclass, *irxn, uksect, v, neq, res, jac, nout, irow, icol);
}

// The test host's routines are written against the contract header.
static_assert(std::is_same_v<decltype(geqn), kinrx_ukingeqn>);
static_assert(std::is_same_v<decltype(ceqn), kinrx_ukinceqn>);
static_assert(std::is_same_v<decltype(reqn), kinrx_ukinreqn>);

void register_all() {
  refhost::register_routine("USER_UKINGEQN", refhost::slot_routine<&geqn>());
  refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&ceqn>());
  refhost::register_routine("USER_UKINREQN", refhost::slot_routine<&reqn>());
}

// ---- one kinetic block --------------------------------------------------------------

// Three components, four reactions: 1 built-in and reversible, 2 user class 1,
// 3 user class 2 and reversible, 4 user class 1.  Three user classes:
//   class 1: 2 reactions; per reaction 2 discretized and 1 nondiscretized
//            variable and 1 equation; 2 + 1 class variables, 1 class equation
//   class 2: 1 reaction with 1 discretized variable and no equations; 1
//            class variable, no class equations (called in 'I' only)
//   class 3: no reactions but 2 + 1 per-reaction variables declared; 1 + 1
//            class variables, 2 class equations
// Global: 1 + 1 variables, 2 equations.  Column 0 totals as the
// configuration forms them (class totals over every declared class).
struct Block {
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0);
  std::vector<fint> rxnrec = std::vector<fint>(24 * 4, 0);
  std::vector<fint> intrptr{1, 3, 4, 6, 7}, intridx{1, 2, 2, 2, 3, 3, 0};
  std::vector<double> intrcoef{1, 1, 1, 1, 1, 1, 0};
  std::vector<fint> intpptr{1, 2, 3, 4, 5}, intpidx{3, 3, 1, 2, 0};
  std::vector<double> intpcoef{1, 1, 1, 0.5, 0};
  std::vector<fint> usrcls = std::vector<fint>(10 * 41, 0);
  std::vector<fint> koff = std::vector<fint>(27, 0);
  UkModel m;

  explicit Block(fint cfg14 = 2) {
    cfgopt[13] = cfg14;
    Mat<fint> rec(rxnrec.data(), 24, 4);
    rec(5, 1) = 1;
    rec(24, 1) = 241;
    for (fint r : {2, 3, 4}) rec(24, r) = 242;
    rec(3, 2) = 1;
    rec(3, 3) = 2;
    rec(5, 3) = 2;
    rec(3, 4) = 1;
    Mat<fint> u = ucls();
    u(1, 0) = 3;
    u(2, 0) = 1;
    u(5, 0) = 1;
    u(8, 0) = 2;
    const fint cls[3][10] = {
        // 1 rxns, 2 -, 3 DRV, 4 NDRV, 5 DRE, 6 DCV, 7 NDCV, 8 DCE, 9, 10 first positions
        {2, 0, 2, 1, 1, 2, 1, 1, 1, 1},
        {1, 0, 1, 0, 0, 1, 0, 0, 3, 2},
        {0, 0, 2, 1, 0, 1, 1, 2, 4, 2},
    };
    for (fint c = 1; c <= 3; ++c)
      for (fint w = 1; w <= 10; ++w) u(w, c) = cls[c - 1][w - 1];
    u(3, 0) = 5;   // 2*2 + 1*1 + 2*0
    u(6, 0) = 2;   // 1*2
    u(9, 0) = 2;   // 1*2
    u(4, 0) = 4;   // 2 + 1 + 1
    u(7, 0) = 2;   // 1 + 0 + 1
    u(10, 0) = 3;  // 1 + 0 + 2
    rebuild();
  }
  Mat<fint> ucls() { return Mat<fint>(usrcls.data(), 10, 41, 1, 0); }
  void rebuild() {
    KINOFF(3, 4, 2, 0, 0, 0, Vec<fint>(cfgopt.data(), 40), Vec<fint>(kinopt.data(), 15), ucls(),
           Vec<fint>(koff.data(), 27));
    m.ncomp = 3;
    m.nrxn = 4;
    m.cfgopt = Vec<fint>(cfgopt.data(), 40);
    m.rxnrec = Mat<fint>(rxnrec.data(), 24, 4);
    m.intrptr = Vec<fint>(intrptr.data(), 5);
    m.intpptr = Vec<fint>(intpptr.data(), 5);
    m.intridx = Vec<fint>(intridx.data(), static_cast<fint>(intridx.size()));
    m.intpidx = Vec<fint>(intpidx.data(), static_cast<fint>(intpidx.size()));
    m.intrcoef = Vec<double>(intrcoef.data(), static_cast<fint>(intrcoef.size()));
    m.intpcoef = Vec<double>(intpcoef.data(), static_cast<fint>(intpcoef.size()));
    m.usrcls = ucls();
    m.koff = Vec<fint>(koff.data(), 27);
    m.lustd = UkEnv::kStd;
    m.luerr = UkEnv::kErr;
  }
  fint nloc() const { return koff[26] - 1; }

  // Work exactly as large as UKWORK says, so a write past it is caught.
  std::vector<fint> iwork() const { return std::vector<fint>(static_cast<std::size_t>(UKWORK(m).liwk)); }
  std::vector<double> rwork() const { return std::vector<double>(static_cast<std::size_t>(UKWORK(m).lrwk)); }

  struct Pattern {
    std::vector<fint> row, col;
    fint nerr = 0;
  };
  Pattern pattern(fint room = 1000) const {
    Pattern p;
    p.row.assign(static_cast<std::size_t>(room), -1);
    p.col.assign(static_cast<std::size_t>(room), -1);
    std::vector<fint> iw = iwork();
    std::vector<double> rw = rwork();
    fint nnz = -1;
    UKSTR(m, 0, Vec<fint>(p.row.data(), room), Vec<fint>(p.col.data(), room), nnz, iw.data(), rw.data(), p.nerr);
    p.row.resize(static_cast<std::size_t>(nnz));
    p.col.resize(static_cast<std::size_t>(nnz));
    return p;
  }
  std::vector<double> residuals(const std::vector<double>& x, fint* nerr = nullptr, fint room = 7) const {
    std::vector<double> res(static_cast<std::size_t>(room), -1.0);
    std::vector<fint> iw = iwork();
    std::vector<double> rw = rwork();
    fint nres = -1, e = 0;
    UKRES(m, Vec<const double>(x.data(), nloc()), Vec<double>(res.data(), room), nres, iw.data(), rw.data(), e);
    if (nerr) *nerr = e;
    res.resize(static_cast<std::size_t>(nres));
    return res;
  }
  std::vector<double> jacobian(const std::vector<double>& x, fint expect, fint* nerr) const {
    std::vector<double> jac(static_cast<std::size_t>(expect), -1.0);
    std::vector<fint> iw = iwork();
    std::vector<double> rw = rwork();
    fint nval = -1;
    *nerr = 0;
    UKJAC(m, Vec<const double>(x.data(), nloc()), Vec<double>(jac.data(), expect), nval, iw.data(), rw.data(), *nerr);
    jac.resize(static_cast<std::size_t>(nval));
    return jac;
  }
};

std::vector<double> point(fint n) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (fint p = 1; p <= n; ++p) x[static_cast<std::size_t>(p - 1)] = 0.5 + 0.013 * static_cast<double>(p);
  return x;
}

std::vector<fint> as_positions(const std::vector<double>& v) {
  std::vector<fint> p;
  for (double d : v) p.push_back(static_cast<fint>(d));
  return p;
}

struct UkEqnTest : ::testing::Test {
  UkEnv env;
  void SetUp() override {
    g_host = Host{};
    register_all();
  }
};

}  // namespace

TEST_F(UkEqnTest, ArgumentListsOfEveryCall) {
  Block b;
  // KOFF: surface temperature 9, concentrations 31-33, k 34-37, K 38-39,
  // user blocks 47, 48, 49-52, 53-54, 55-59, 60-61.
  EXPECT_EQ(b.koff, (std::vector<fint>{1, 6, 9, 10, 0, 11, 15, 19, 19, 21, 29, 29, 30, 31, 34, 38, 40, 44, 47, 48, 49,
                                       53, 55, 60, 62, 62, 62}));
  EXPECT_EQ(UKWORK(b.m).liwk, 60);  // class 3: 12 + 2 * 2 * 12
  EXPECT_EQ(UKWORK(b.m).lrwk, 36);
  EXPECT_EQ(UKNEQ(b.m), 7);
  // With X(p) = p, V is the list itself.
  std::vector<double> x(static_cast<std::size_t>(b.nloc()));
  for (std::size_t p = 0; p < x.size(); ++p) x[p] = static_cast<double>(p + 1);
  std::vector<fint> iw = b.iwork();
  std::vector<double> rw = b.rwork();
  fint nerr = 0;
  g_host.set_start = false;
  UKINI(b.m, Vec<double>(x.data(), b.nloc()), iw.data(), rw.data(), nerr);
  EXPECT_EQ(nerr, 0);
  const std::vector<fint> head{2, 3, 31, 32, 33, 9};
  auto list = [&](fint k, fint keq, std::vector<fint> tail) {
    std::vector<fint> l = head;
    l.push_back(k);
    l.push_back(keq);
    l.push_back(47);
    l.push_back(48);
    l.insert(l.end(), tail.begin(), tail.end());
    return l;
  };
  struct Expect {
    char kind;
    fint cls, rxn, neq;
    std::vector<fint> list;
    std::vector<fint> uksect;
  } ex[] = {
      // The global call has no class: sections 9 to 12 empty.
      {'G', 0, 0, 2, list(34, 38, {}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 11, 11, 11, 11}},
      {'C', 1, 0, 1, list(34, 38, {49, 50, 53, 55, 56, 60}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17}},
      // Class 2 has no equations: 'I' only.
      {'C', 2, 0, 0, list(34, 38, {51, 55}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 12, 13, 13}},
      // Class 3 has per-reaction variables but no reactions: 11, 12 empty.
      {'C', 3, 0, 2, list(34, 38, {52, 54}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13}},
      {'R', 1, 2, 1, list(35, 38, {49, 50, 53, 55, 56, 60}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17}},
      // Reaction 3 (class 2, the second reversible one): 'I' only; the
      // starts a, b have grown past reaction 2.
      {'R', 2, 3, 0, list(36, 39, {51, 57}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 12, 13, 13}},
      {'R', 1, 4, 1, list(37, 39, {49, 50, 53, 58, 59, 61}), {1, 2, 3, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17}},
  };
  ASSERT_EQ(g_host.seen.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const Seen& s = g_host.seen[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(s.mode, 'I');
    EXPECT_EQ(s.kind, ex[k].kind);
    EXPECT_EQ(s.cls, ex[k].cls);
    EXPECT_EQ(s.rxn, ex[k].rxn);
    EXPECT_EQ(s.neq, ex[k].neq);  // the configured count, in every mode
    EXPECT_EQ(as_positions(s.v), ex[k].list);
    EXPECT_EQ(s.uksect, ex[k].uksect);
  }
  // Start values: each call's own variables, stored back through its list;
  // every other position unchanged.
  g_host.set_start = true;
  UKINI(b.m, Vec<double>(x.data(), b.nloc()), iw.data(), rw.data(), nerr);
  EXPECT_EQ(nerr, 0);
  std::map<fint, double> set{{47, 9},        {48, 10},       {49, 1011},     {50, 1012},    {53, 1013},
                             {51, 2011},     {52, 3011},     {54, 3012},     {55, 12014},   {56, 12015},
                             {60, 12016},    {57, 13012},    {58, 14014},    {59, 14015},   {61, 14016}};
  for (fint p = 1; p <= b.nloc(); ++p) {
    const auto it = set.find(p);
    EXPECT_EQ(x[static_cast<std::size_t>(p - 1)], it == set.end() ? static_cast<double>(p) : it->second) << p;
  }
  // The other modes skip what has no equations, with the same lists.
  for (std::size_t p = 0; p < x.size(); ++p) x[p] = static_cast<double>(p + 1);
  for (char mode : {'S', 'J', 'R'}) {
    g_host.seen.clear();
    if (mode == 'S') b.pattern();
    if (mode == 'J') b.jacobian(x, 0, &nerr);
    if (mode == 'R') b.residuals(x);
    ASSERT_EQ(g_host.seen.size(), 5u) << mode;
    const std::size_t called[] = {0, 1, 3, 4, 6};
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(g_host.seen[k].mode, mode);
      EXPECT_EQ(g_host.seen[k].uksect, ex[called[k]].uksect) << mode << k;
      EXPECT_EQ(g_host.seen[k].neq, ex[called[k]].neq) << mode << k;
      if (mode == 'S') {
        EXPECT_EQ(g_host.seen[k].v, std::vector<double>(ex[called[k]].list.size(), 0.0));
      } else {
        EXPECT_EQ(as_positions(g_host.seen[k].v), ex[called[k]].list) << mode << k;
      }
    }
  }
}

TEST_F(UkEqnTest, RowsFollowTheConfiguredCounts) {
  Block b;
  const Block::Pattern p = b.pattern();
  EXPECT_EQ(p.nerr, 0);
  // Rows: global 1-2, class 1 row 3, class 3 rows 4-5, reaction 2 row 6
  // (after two global and three class equations), reaction 4 row 7.
  std::map<fint, std::vector<fint>> cols;
  for (std::size_t k = 0; k < p.row.size(); ++k) cols[p.row[k]].push_back(p.col[k]);
  ASSERT_EQ(cols.size(), 7u);
  EXPECT_EQ(cols[1], (std::vector<fint>{2, 3, 31, 32, 33, 9, 34, 38, 47, 48}));
  EXPECT_EQ(cols[3].size(), 16u);
  EXPECT_EQ(cols[5].size(), 12u);
  EXPECT_EQ(cols[6].back(), 60);
  EXPECT_EQ(cols[7].back(), 61);
  // The caller's row offset shifts every row.
  std::vector<fint> row(200), col(200), iw = b.iwork();
  std::vector<double> rw = b.rwork();
  fint nnz = 0, nerr = 0;
  UKSTR(b.m, 61, Vec<fint>(row.data(), 200), Vec<fint>(col.data(), 200), nnz, iw.data(), rw.data(), nerr);
  ASSERT_EQ(nnz, static_cast<fint>(p.row.size()));
  for (fint k = 0; k < nnz; ++k) EXPECT_EQ(row[static_cast<std::size_t>(k)], p.row[static_cast<std::size_t>(k)] + 61);
  // Two structure passes give identical patterns.
  const Block::Pattern q = b.pattern();
  EXPECT_EQ(q.row, p.row);
  EXPECT_EQ(q.col, p.col);
}

TEST_F(UkEqnTest, JacobianAgainstCentralDifferences) {
  // With a surface temperature every list position is distinct; without it
  // sections 1 and 4 are the same position, which the pattern then lists
  // twice in a row and the values add up.
  for (fint cfg14 : {2, 0}) {
    SCOPED_TRACE(cfg14);
    Block b(cfg14);
    const std::vector<double> x = point(b.nloc());
    const Block::Pattern p = b.pattern();
    ASSERT_EQ(p.nerr, 0);
    fint nerr = 0;
    const std::vector<double> jac = b.jacobian(x, static_cast<fint>(p.row.size()), &nerr);
    ASSERT_EQ(nerr, 0);
    ASSERT_EQ(jac.size(), p.row.size());
    std::map<std::pair<fint, fint>, double> merged;
    for (std::size_t k = 0; k < jac.size(); ++k) merged[{p.row[k], p.col[k]}] += jac[k];
    std::vector<std::int64_t> rows, cols;
    std::vector<double> vals;
    for (const auto& [rc, v] : merged) {
      rows.push_back(rc.first);
      cols.push_back(rc.second);
      vals.push_back(v);
    }
    if (cfg14 == 0) {
      EXPECT_LT(merged.size(), jac.size());
    }
    const auto res = [&](const std::vector<double>& xx) { return b.residuals(xx); };
    const kinrx_test::FdResult r = kinrx_test::check_jacobian(x, rows, cols, vals, res);
    EXPECT_TRUE(r.ok) << r.report;
  }
}

TEST_F(UkEqnTest, FaultyAnswersInTheStructurePass) {
  struct Case {
    char kind;
    Fault fault;
    std::vector<std::string> lines;  // box lines expected
    fint lost;                       // entries of the faulty call (not taken)
  } cases[] = {
      {'G', Fault::LastRowShort,
       {"       Generating sparsity pattern for user global equations",
        "       Number of user global equations from UKINGEQN =    1",
        "       Number of user global equations from CFG file =    2"},
       20},
      {'G', Fault::NoEntries, {"       Number of user global equations from UKINGEQN =    0"}, 20},
      {'G', Fault::RowZero, {"       Pattern entry      1 has row      0 and argument      1"}, 20},
      {'G', Fault::RowPast,
       {"       Pattern entry     20 has row      3 and argument     10",
        "       Rows lie in 1 to      2 and arguments in 1 to     10"},
       20},
      {'G', Fault::ColZero, {"       Pattern entry      2 has row      1 and argument      0"}, 20},
      {'G', Fault::ColPast, {"       Pattern entry      3 has row      1 and argument     11"}, 20},
      {'G', Fault::CountNegative, {"       Number of pattern entries from UKINGEQN =       -1"}, 20},
      {'G', Fault::CountPast,
       {"       Number of pattern entries from UKINGEQN =       21",
        "       Entries allowed (equations times arguments) =       20"},
       20},
      {'C', Fault::NoEntries,
       {"       Generating sparsity pattern for user class equations", "       User class    1",
        "       Number of user class equations from UKINCEQN =    0",
        "       Number of user class equations from CFG file =    1"},
       16 + 24},
      {'R', Fault::LastRowShort,
       {"       Reaction    2, User class    1", "       Number of user class rate equations from UKINREQN =    0",
        "       Number of user class rate equations from CFG file =    1"},
       16 + 16},
      // Rows in between may be missing when the last row is the count.
      {'G', Fault::OnlyLastRow, {}, 10},
  };
  const fint all = 20 + 16 + 24 + 16 + 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + std::to_string(static_cast<int>(c.fault)));
    env.clear_units();
    g_host.fault_kind = c.kind;
    g_host.fault = c.fault;
    Block b;
    const Block::Pattern p = b.pattern();
    const fint boxes = c.lines.empty() ? 0 : (c.kind == 'G' ? 1 : 2);  // every call of that kind fails
    EXPECT_EQ(p.nerr, boxes);
    EXPECT_EQ(static_cast<fint>(p.row.size()), all - c.lost);
    for (const std::string& l : c.lines) EXPECT_NE(env.out().find(l + "\n"), std::string::npos) << l << env.out();
    EXPECT_EQ(env.out(), env.err());
    EXPECT_EQ(kinrx_test::occurrences(env.out(), "ERROR"), static_cast<int>(boxes));
  }
}

TEST_F(UkEqnTest, CountBoxLayout) {
  g_host.fault_kind = 'G';
  g_host.fault = Fault::LastRowShort;
  Block b;
  b.pattern();
  EXPECT_EQ(env.out(),
            "\n"
            "     +---------------------- ERROR ---------------------+\n"
            "\n"
            "       Generating sparsity pattern for user global equations\n"
            "\n"
            "       Number of user global equations from UKINGEQN =    1\n"
            "       Number of user global equations from CFG file =    2\n"
            "\n"
            "     +--------------------------------------------------+\n");
}

TEST_F(UkEqnTest, MissingRoutineAndRoom) {
  refhost::unregister_routine("USER_UKINCEQN");
  Block b;
  const Block::Pattern p = b.pattern();
  // Both class calls: the line on both units and one error each; nothing
  // taken from them.
  EXPECT_EQ(p.nerr, 2);
  EXPECT_EQ(kinrx_test::occurrences(env.out(), " USER_UKINCEQN NOT FOUND\n"), 2);
  EXPECT_EQ(kinrx_test::occurrences(env.err(), " USER_UKINCEQN NOT FOUND\n"), 2);
  EXPECT_EQ(p.row.size(), 20u + 16 + 16);
  // Residuals: the configured count, the missing calls' rows cleared.
  const std::vector<double> x = point(b.nloc());
  fint nerr = 0;
  const std::vector<double> res = b.residuals(x, &nerr);
  EXPECT_EQ(nerr, 2);
  ASSERT_EQ(res.size(), 7u);
  EXPECT_EQ(res[2], 0.0);
  EXPECT_EQ(res[3], 0.0);
  EXPECT_EQ(res[4], 0.0);
  EXPECT_NE(res[5], 0.0);
  register_all();

  // Outputs too small: nothing is written past them.
  env.clear_units();
  const Block::Pattern small = b.pattern(25);
  EXPECT_EQ(small.nerr, 1);
  EXPECT_EQ(small.row.size(), 20u);
  EXPECT_NE(env.out().find("The pattern has room for       25 user entries"), std::string::npos) << env.out();
  nerr = 0;
  const std::vector<double> r5 = b.residuals(x, &nerr, 5);
  EXPECT_EQ(nerr, 1);
  EXPECT_EQ(r5.size(), 5u);

  // 'J': a routine that gives fewer values than its pattern.
  env.clear_units();
  const Block::Pattern full = b.pattern();
  g_host.fault_kind = 'R';
  g_host.fault = Fault::FewerValues;
  const std::vector<double> jac = b.jacobian(x, static_cast<fint>(full.row.size()), &nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_NE(env.out().find("       Number of values from the user routines =       90\n"
                           "       Number of entries of their pattern       =       92\n"),
            std::string::npos)
      << env.out();
}

TEST_F(UkEqnTest, NoUserKinetics) {
  Block b;
  std::fill(b.usrcls.begin(), b.usrcls.end(), 0);
  b.rebuild();
  EXPECT_EQ(b.pattern().row.size(), 0u);
  EXPECT_EQ(b.residuals(point(b.nloc())).size(), 0u);
  std::vector<double> x = point(b.nloc());
  std::vector<fint> iw(1);
  std::vector<double> rw(1);
  fint nerr = 0;
  UKINI(b.m, Vec<double>(x.data(), b.nloc()), iw.data(), rw.data(), nerr);
  EXPECT_TRUE(g_host.seen.empty());
  EXPECT_EQ(env.out(), "");
}

TEST_F(UkEqnTest, ListOutsideTheBlockIsRefused) {
  // A class start that points past its block (inconsistent USRCLS): the
  // call is refused rather than reading or writing past the local vector.
  Block b;
  b.ucls()(9, 3) = 40;
  std::vector<double> x = point(b.nloc());
  std::vector<fint> iw = b.iwork();
  std::vector<double> rw = b.rwork();
  fint nerr = 0;
  UKINI(b.m, Vec<double>(x.data(), b.nloc()), iw.data(), rw.data(), nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_NE(env.out().find("       The kinetic block has positions 1 to       61"), std::string::npos) << env.out();
  EXPECT_EQ(g_host.seen.size(), 6u);
}

TEST(UkRateAnswer, CountsAndPositions) {
  UkEnv env;
  struct Case {
    char mode;
    fint npos;
    std::vector<fint> ipos;
    fint expect;
    bool ok;
    std::string line;
  } cases[] = {
      {'S', 0, {}, 0, true, ""},
      {'S', 3, {1, 12, 5}, 0, true, ""},
      {'S', 13, {}, 0, false, "       Number of rate arguments from UKINRATE =       13"},
      {'S', -1, {}, 0, false, "       Number of rate arguments from UKINRATE =       -1"},
      {'S', 2, {4, 0}, 0, false, "       Rate argument      2 from UKINRATE is position        0"},
      {'S', 1, {13}, 0, false, "       Positions lie in 1 to       12"},
      {'J', 3, {}, 3, true, ""},
      {'J', 2, {}, 3, false, "       Number of arguments of its sparsity pass =        3"},
      {'R', 99, {}, 3, true, ""},
  };
  for (const Case& c : cases) {
    env.clear_units();
    fint nerr = 0;
    EXPECT_EQ(ukrate_answer_ok(c.mode, 4, 2, c.npos, c.ipos.data(), 12, c.expect, UkEnv::kStd, UkEnv::kErr, nerr),
              c.ok)
        << c.line;
    EXPECT_EQ(nerr, c.ok ? 0 : 1);
    if (!c.ok) {
      EXPECT_NE(env.out().find("       Reaction    4, User class    2\n"), std::string::npos) << env.out();
      EXPECT_NE(env.out().find(c.line + "\n"), std::string::npos) << env.out();
      EXPECT_EQ(env.err(), env.out());
    } else {
      EXPECT_EQ(env.out(), "");
    }
  }
}

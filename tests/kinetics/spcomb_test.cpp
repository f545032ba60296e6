// Sparsity combination: elimination, ordering, merging, capacities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kinetics/spcomb.h"
#include "refhost/unittab.h"

using namespace kinrx;

namespace {

constexpr fint kGuard = -424242;
using Entry = std::pair<fint, fint>;  // (row, column)

// One SPCOMB call on lists of the given capacities, each followed by guard
// words so a write past a list shows.
struct Comb {
  fint cap, chcap, mapcap, liwk;
  std::vector<fint> row, col, cha, chb, kmap, cmap, iwork, x;
  fint n = 0, nch = -1, nkeep = -1, nerr = 0;
  SpcombShort st;

  Comb(const std::vector<Entry>& pat, std::vector<fint> xl, fint capacity, fint chain_cap = 1000, fint map_cap = 1000,
      fint work = 1000)
      : cap(capacity), chcap(chain_cap), mapcap(map_cap), liwk(work), x(std::move(xl)) {
    row.assign(static_cast<size_t>(cap) + 4, kGuard);
    col = row;
    cha.assign(static_cast<size_t>(chcap) + 4, kGuard);
    chb = cha;
    kmap.assign(static_cast<size_t>(mapcap) + 4, kGuard);
    cmap = kmap;
    iwork.assign(static_cast<size_t>(liwk) + 4, kGuard);
    n = static_cast<fint>(pat.size());
    for (size_t k = 0; k < pat.size(); ++k) {
      row[k] = pat[k].first;
      col[k] = pat[k].second;
    }
    st = SPCOMB(n, {col.data(), cap}, {row.data(), cap}, static_cast<fint>(x.size()), {x.data(), (fint)x.size()}, nch,
                {cha.data(), chcap}, {chb.data(), chcap}, nkeep, {kmap.data(), mapcap}, {cmap.data(), mapcap}, liwk,
                {iwork.data(), liwk}, 6, 7, nerr);
  }
  std::vector<Entry> result() const {
    std::vector<Entry> r;
    for (fint k = 0; k < n; ++k) r.push_back({row[k], col[k]});
    return r;
  }
  bool guards_intact() const {
    auto ok = [](const std::vector<fint>& v, fint c) {
      for (size_t i = static_cast<size_t>(c); i < v.size(); ++i)
        if (v[i] != kGuard) return false;
      return true;
    };
    return ok(row, cap) && ok(col, cap) && ok(cha, chcap) && ok(chb, chcap) && ok(kmap, mapcap) &&
           ok(cmap, mapcap) && ok(iwork, liwk);
  }
  // The caller's value pass: appended values start at 1, chain records in
  // order, then the compaction.
  std::vector<double> combine(std::vector<double> vals) const {
    fint ext = static_cast<fint>(vals.size());
    for (fint k = 0; k < nch; ++k) ext = std::max(ext, chb[k]);
    vals.resize(static_cast<size_t>(ext), 1.0);
    for (fint k = 0; k < nch; ++k) vals[chb[k] - 1] *= vals[cha[k] - 1];
    std::vector<double> out(static_cast<size_t>(n), 0.0);
    for (fint k = 0; k < nkeep; ++k) out[cmap[k] - 1] += vals[kmap[k] - 1];
    return out;
  }
};

struct Spcomb : ::testing::Test {
  void SetUp() override {
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(6);
    refhost::unit_attach_buffer(7);
  }
  void TearDown() override { refhost::unit_reset_all(); }
};

}  // namespace

TEST_F(Spcomb, EliminatesOneItemWithChainRecords) {
  Comb r({{1, 1}, {2, 1}, {2, 2}, {3, 2}}, {2}, 10);
  EXPECT_EQ(r.st.list, SPC_FITS);
  EXPECT_EQ(r.nerr, 0);
  EXPECT_EQ(r.result(), (std::vector<Entry>{{1, 1}, {3, 1}}));
  EXPECT_EQ(r.nch, 2);
  EXPECT_EQ((std::vector<fint>{r.cha[0], r.chb[0], r.cha[1], r.chb[1]}), (std::vector<fint>{4, 5, 2, 5}));
  EXPECT_EQ(r.nkeep, 2);
  EXPECT_EQ((std::vector<fint>{r.kmap[0], r.kmap[1], r.cmap[0], r.cmap[1]}), (std::vector<fint>{1, 5, 1, 2}));
  EXPECT_TRUE(r.guards_intact());
  EXPECT_EQ(refhost::unit_buffer(6), "");
}

// Sorting and merging without elimination: c, -c, c in one row must give
// two entries, not three; repeated entries merge; rows come out ascending.
TEST_F(Spcomb, OrdersByRowAbsoluteColumnAndColumnThenMerges) {
  {
    Comb r({{1, 3}, {1, -3}, {1, 3}}, {}, 3);
    EXPECT_EQ(r.result(), (std::vector<Entry>{{1, -3}, {1, 3}}));
    EXPECT_EQ(r.nkeep, 3);
    EXPECT_EQ((std::vector<fint>{r.kmap[0], r.kmap[1], r.kmap[2]}), (std::vector<fint>{2, 1, 3}));
    EXPECT_EQ((std::vector<fint>{r.cmap[0], r.cmap[1], r.cmap[2]}), (std::vector<fint>{1, 2, 2}));
    EXPECT_EQ(r.nch, 0);
  }
  {
    Comb r({{2, 5}, {1, 4}, {2, -1}, {2, 5}, {1, 4}, {1, 2}, {2, 1}, {2, -1}}, {}, 8);
    EXPECT_EQ(r.result(), (std::vector<Entry>{{1, 2}, {1, 4}, {2, -1}, {2, 1}, {2, 5}}));
    EXPECT_EQ(r.combine({1, 2, 4, 8, 16, 32, 64, 128}), (std::vector<double>{32, 18, 132, 64, 9}));
    EXPECT_TRUE(r.guards_intact());
  }
  {
    Comb r({}, {}, 0);
    EXPECT_EQ(r.n, 0);
    EXPECT_EQ(r.nkeep, 0);
    EXPECT_EQ(r.st.list, SPC_FITS);
  }
}

TEST_F(Spcomb, EliminationThatRemovesEverything) {
  Comb r({{1, 2}, {2, 1}, {2, 2}}, {1, 2}, 10);
  EXPECT_EQ(r.st.list, SPC_FITS);
  EXPECT_EQ(r.n, 0);
  EXPECT_EQ(r.nkeep, 0);
  EXPECT_TRUE(r.guards_intact());
}

// The combined values against the chain rule solved densely: random
// acyclic dependencies among the eliminated items, eliminated in a random
// order, with duplicate entries; every result value must be the total
// derivative of its row by its column, and every nonzero total derivative
// must have its entry.
TEST_F(Spcomb, CombinedValuesAreTheTotalDerivatives) {
  std::mt19937 rng(20240611);
  for (int trial = 0; trial < 40; ++trial) {
    const int L = 12;
    std::vector<fint> items;
    for (fint p = 1; p <= L; ++p)
      if (rng() % 3 == 0) items.push_back(p);
    std::vector<fint> rank(L + 1, 0);  // topological rank of the items
    for (size_t i = 0; i < items.size(); ++i) rank[items[i]] = static_cast<fint>(i) + 1;
    const auto is_item = [&](fint p) { return rank[p] != 0; };
    std::vector<Entry> pat;
    std::vector<double> val;
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int k = 0; k < 40; ++k) {
      const fint r = 1 + rng() % L, c = 1 + rng() % L;
      if (r == c) continue;
      if (is_item(r) && is_item(c) && rank[c] >= rank[r]) continue;  // keep the items acyclic
      pat.push_back({r, c});
      val.push_back(u(rng));
      if (rng() % 5 == 0) {  // a duplicate
        pat.push_back({r, c});
        val.push_back(u(rng));
      }
    }
    std::vector<fint> xl = items;
    std::shuffle(xl.begin(), xl.end(), rng);
    Comb run(pat, xl, 4000, 8000, 4000, 20000);
    ASSERT_EQ(run.st.list, SPC_FITS);
    const std::vector<double> got = run.combine(val);

    // Dense: J(r, c) summed; for the items dX = sum_c J(X, c) dc, resolved in
    // topological order; total(r, c) = J(r, c) + sum_X J(r, X) D(X, c).
    std::vector<std::vector<double>> J(L + 1, std::vector<double>(L + 1, 0.0));
    for (size_t k = 0; k < pat.size(); ++k) J[pat[k].first][pat[k].second] += val[k];
    std::vector<std::vector<double>> D(L + 1, std::vector<double>(L + 1, 0.0));  // D[X][c], c free
    for (fint x : items)  // ascending rank: an item depends only on lower ranks
      for (fint c = 1; c <= L; ++c) {
        if (is_item(c)) continue;
        double s = J[x][c];
        for (fint y : items)
          if (rank[y] < rank[x]) s += J[x][y] * D[y][c];
        D[x][c] = s;
      }
    std::map<Entry, double> want;
    for (fint r = 1; r <= L; ++r) {
      if (is_item(r)) continue;
      for (fint c = 1; c <= L; ++c) {
        if (is_item(c)) continue;
        double s = J[r][c];
        bool structural = false;
        for (size_t k = 0; k < pat.size(); ++k)
          if (pat[k] == Entry{r, c}) structural = true;
        for (fint x : items) {
          s += J[r][x] * D[x][c];
          if (J[r][x] != 0.0 && D[x][c] != 0.0) structural = true;
        }
        if (structural) want[{r, c}] = s;
      }
    }
    ASSERT_EQ(static_cast<size_t>(run.n), want.size()) << "trial " << trial;
    const std::vector<Entry> res = run.result();
    for (size_t k = 0; k < res.size(); ++k) {
      ASSERT_TRUE(want.count(res[k])) << "trial " << trial << " entry (" << res[k].first << "," << res[k].second << ")";
      EXPECT_NEAR(got[k], want[res[k]], 1e-12 * (1 + std::fabs(want[res[k]]))) << "trial " << trial;
      if (k > 0) {
        EXPECT_LT(res[k - 1], res[k]);
      }
    }
    EXPECT_TRUE(run.guards_intact());
  }
}

TEST_F(Spcomb, WorkspaceTooSmallWritesTheBoxAndLeavesThePattern) {
  const std::vector<Entry> pat = {{1, 2}, {2, 3}, {3, 1}};
  Comb r(pat, {2}, 10, 100, 100, 8);
  EXPECT_EQ(r.st.list, SPC_IWORK);
  EXPECT_EQ(r.st.need, 9);
  EXPECT_EQ(r.nerr, 1);
  EXPECT_EQ(r.n, 3);
  EXPECT_EQ(r.result(), pat);
  const std::string box =
      "\n"
      "     +---------------------- ERROR -------------------------+\n"
      "\n"
      "       not enough integer workspace for sparsity calculation\n"
      "       LIWK has at least to be         9\n"
      "\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(refhost::unit_buffer(6), box);
  EXPECT_EQ(refhost::unit_buffer(7), box);
  EXPECT_TRUE(r.guards_intact());
}

// Three rows on an item that depends on three columns: 9 entries kept from
// 6, so the second workspace check (3 * NKEEP) is the one that fails.
TEST_F(Spcomb, SecondWorkspaceCheckCountsTheKeptEntries) {
  const std::vector<Entry> pat = {{1, 9}, {2, 9}, {3, 9}, {9, 4}, {9, 5}, {9, 6}};
  Comb r(pat, {9}, 20, 100, 100, 18);
  EXPECT_EQ(r.st.list, SPC_IWORK);
  EXPECT_EQ(r.st.need, 27);
  EXPECT_EQ(r.nkeep, 9);
  EXPECT_EQ(r.nerr, 1);
  EXPECT_EQ(r.n, 6);
  EXPECT_TRUE(r.guards_intact());
  Comb ok(pat, {9}, 20, 100, 100, 27);
  EXPECT_EQ(ok.st.list, SPC_FITS);
  EXPECT_EQ(ok.n, 9);
}

// Lists at their capacity: exactly enough works; one short is reported with
// the length needed, nothing written past, no box (the caller reports).
TEST_F(Spcomb, ListsAtAndBelowTheirCapacity) {
  const std::vector<Entry> pat = {{1, 9}, {2, 9}, {9, 4}, {9, 5}};  // 4 appended
  {
    Comb r(pat, {9}, 8, 8, 4);
    EXPECT_EQ(r.st.list, SPC_FITS);
    EXPECT_EQ(r.result(), (std::vector<Entry>{{1, 4}, {1, 5}, {2, 4}, {2, 5}}));
    EXPECT_TRUE(r.guards_intact());
  }
  struct Case {
    const char* what;
    fint cap, chcap, mapcap, list, need;
  } cases[] = {
      {"pattern", 7, 8, 4, SPC_PATTERN, 8},
      {"chain", 8, 7, 4, SPC_CHAIN, 8},
      {"map", 8, 8, 3, SPC_MAP, 4},
      {"entries beyond the pattern's room", 3, 8, 4, SPC_PATTERN, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Comb r(pat, {9}, c.cap, c.chcap, c.mapcap);
    EXPECT_EQ(r.st.list, c.list);
    EXPECT_EQ(r.st.need, c.need);
    EXPECT_EQ(r.nerr, 1);
    EXPECT_EQ(r.n, 4);
    if (c.cap >= 4) {  // else the input itself lies past the room
      EXPECT_TRUE(r.guards_intact());
    }
  }
  EXPECT_EQ(refhost::unit_buffer(6), "");
  // A chain through two items grows the pattern twice: the need reported
  // after the first shortfall lets a second call get further.
  const std::vector<Entry> two = {{1, 8}, {2, 8}, {8, 9}, {8, 3}, {9, 4}, {9, 5}};
  Comb first(two, {8, 9}, 7);
  EXPECT_EQ(first.st.list, SPC_PATTERN);
  Comb second(two, {8, 9}, first.st.need);
  EXPECT_TRUE(second.st.list == SPC_FITS || second.st.need > first.st.need);
  Comb enough(two, {8, 9}, 100);
  EXPECT_EQ(enough.result(), (std::vector<Entry>{{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}));
}

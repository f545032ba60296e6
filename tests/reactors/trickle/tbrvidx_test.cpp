// The trickle bed's layout: block and gather-list lengths against the
// counts of its layout table, the heat balance as the only option of
// CFGOPT that changes it, and the gather lists of the port-free groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactors/trickle/tricklelayout.h"

namespace {

using namespace kinrx;

struct Layout {
  fint ngrp = 0, nvl = 0, nglb = 0, nvidx = 0;
  std::vector<fint> vidx = std::vector<fint>(92), gptr = std::vector<fint>(11), gidx;
  fint len(fint k) const { return vidx[static_cast<std::size_t>(k)] - vidx[static_cast<std::size_t>(k - 1)]; }
  fint glen(fint g) const { return gptr[static_cast<std::size_t>(g)] - gptr[static_cast<std::size_t>(g - 1)]; }
  // Group g's gather list.
  std::vector<fint> list(fint g) const {
    const auto from = gidx.begin() + gptr[static_cast<std::size_t>(g - 1)] - 1;
    return {from, gidx.begin() + gptr[static_cast<std::size_t>(g)] - 1};
  }
  // Every word of the blocks ks, in order.
  std::vector<fint> words(std::initializer_list<fint> ks) const {
    std::vector<fint> v;
    for (fint k : ks)
      for (fint w = 0; w < len(k); ++w) v.push_back(vidx[static_cast<std::size_t>(k - 1)] + w);
    return v;
  }
};

struct Counts {
  fint n = 3, nrxn = 2, nrev = 1, ntexp = 1, nactcl = 2, nextcf = 1, nexgrp = 0;
};

Layout lay(const std::vector<fint>& cfg_words, const Counts& c = {}, fint kin9 = 1, fint kin10 = 73,
           fint kin13 = 131, const std::vector<fint>& rxn = {}, const std::vector<fint>& usr = {}) {
  Layout L;
  fint cfg[40] = {}, kin[15] = {}, usrcls[410] = {};
  for (std::size_t k = 0; k + 1 < cfg_words.size(); k += 2) cfg[cfg_words[k] - 1] = cfg_words[k + 1];
  kin[8] = kin9;
  kin[9] = kin10;
  kin[12] = kin13;
  for (std::size_t w = 0; w < usr.size(); ++w) usrcls[w + 1] = usr[w];
  std::vector<fint> rec(static_cast<std::size_t>(24 * (c.nrxn > 0 ? c.nrxn : 1)), 0);
  for (std::size_t k = 0; k < rxn.size(); ++k) rec[k] = rxn[k];
  fint nuser = 0;
  for (fint u : usr) nuser += u;
  L.gidx.assign(static_cast<std::size_t>(
                    trickle_gidx_bound(c.n, c.nrxn, c.nrev, c.nextcf, c.nexgrp, c.ntexp, c.nactcl, nuser)),
                -1);
  Counts k = c;
  TBRVIDX(&k.n, &k.nrxn, &k.nrev, &k.nextcf, &k.nexgrp, &k.ntexp, &k.nactcl, &L.ngrp, cfg, kin, rec.data(), usrcls,
          &L.nvl, &L.nglb, &L.nvidx, L.vidx.data(), L.gptr.data(), L.gidx.data());
  return L;
}

TEST(TrickleLayout, GroupLengthsFollowTheCounts) {
  // n components, no rate, rate-constant or user variables, net generation
  // and driving forces as variables, the standard rate constants.
  const Counts c;
  const Layout L = lay({4, 41, 5, 57});
  const fint n = c.n;
  EXPECT_EQ(L.nvidx, 92);
  EXPECT_EQ(L.ngrp, 10);
  EXPECT_EQ(L.nglb, L.vidx[43] - 1);
  EXPECT_EQ(L.nvl, L.vidx[91] - 1);
  const fint want[10] = {c.nextcf + c.nexgrp,
                         5 * n + 18,
                         3 * n + 2 * c.nrxn + 5 * c.nrev + c.ntexp + c.nactcl + c.nextcf + 10,
                         5 * n + 22,
                         n + 7,
                         n + 7,
                         12,
                         19,
                         15,
                         14};
  for (fint g = 1; g <= 10; ++g) EXPECT_EQ(L.glen(g), want[g - 1]) << g;
  // Radiant: the polynomial gives way to the wall's 16 parameters, the
  // global heat-transfer coefficient and 13 point words.
  const Layout R = lay({4, 43, 5, 57});
  EXPECT_EQ(R.len(29), 0);
  EXPECT_EQ(R.len(30), 16);
  EXPECT_EQ(R.len(31), 1);
  EXPECT_EQ(R.len(86), 13);
  EXPECT_EQ(R.glen(8), 39);
  EXPECT_EQ(R.nvl, L.nvl - 7 + 16 + 1 + 13);
}

TEST(TrickleLayout, OnlyTheHeatBalanceOfTheOptionsChangesTheTable) {
  for (fint heat : {41, 42, 43}) {
    const Layout base = lay({4, heat, 5, 57});
    for (const std::vector<fint>& other : {std::vector<fint>{4, heat, 5, 52, 14, 2, 30, 1, 33, 332},
                                           std::vector<fint>{4, heat, 5, 51, 26, 264, 29, 291},
                                           std::vector<fint>{4, heat}}) {
      const Layout L = lay(other);
      EXPECT_EQ(L.vidx, base.vidx) << heat;
      EXPECT_EQ(L.gptr, base.gptr) << heat;
      EXPECT_EQ(L.gidx, base.gidx) << heat;
    }
    // The empty entries hold the position of the block that follows.
    for (fint k : {27, 28, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 74, 75, 76, 77}) EXPECT_EQ(base.len(k), 0) << k;
  }
}

TEST(TrickleLayout, OptionalBlocksFollowTheKineticOptionsAndTheReactionRecords) {
  Counts c;
  c.nrxn = 3;
  // Rate constants as variables for reactions 1 and 3, reaction 3
  // reversible, rates as variables for reaction 2.
  std::vector<fint> rec(72, 0);
  rec[9] = 1;
  rec[48 + 9] = 1;
  rec[48 + 4] = 1;
  rec[24 + 7] = 1;
  const Layout L = lay({4, 42, 5, 57}, c, 0, 71, 132, rec, {2, 1, 3, 4, 5, 6});
  EXPECT_EQ(L.len(33), 1);   // reference temperature
  EXPECT_EQ(L.len(78), 0);   // no driving forces
  EXPECT_EQ(L.len(85), 0);   // no net generation rates
  EXPECT_EQ(L.len(79), 2);
  EXPECT_EQ(L.len(80), 1);
  EXPECT_EQ(L.len(84), 1);
  EXPECT_EQ(L.len(81), 2);  // USRCLS(2, 0)
  EXPECT_EQ(L.len(83), 1);  // USRCLS(3, 0)
  EXPECT_EQ(L.len(82), 3);  // USRCLS(4, 0)
  EXPECT_EQ(L.len(41), 4);  // USRCLS(5, 0)
  EXPECT_EQ(L.len(43), 5);  // USRCLS(6, 0)
  EXPECT_EQ(L.len(42), 6);  // USRCLS(7, 0)
}

TEST(TrickleLayout, GatherListsTakeTheBlocksOfTheirGroups) {
  const Layout L = lay({4, 41, 5, 57});
  struct Want {
    fint g;
    std::vector<fint> blocks;
  };
  const Want w[] = {
      {2, {47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
      {3, {54, 55, 32, 33, 34, 35, 36, 37, 38, 39, 69, 70, 78, 79, 80, 84, 85, 81, 41, 82, 42, 83, 43, 23, 25}},
      {4, {47, 48, 50, 51, 60, 61, 54, 55, 69, 70, 58, 59, 85, 15, 91}},
      {5, {50, 51, 60, 61}},
      {6, {54, 55, 69, 70}},
      {7, {47, 15, 89, 91, 26, 23, 24, 25}},
      {8, {44, 1, 47, 87, 29}},
      {9, {1, 47, 87, 88, 15, 90, 91}},
      {10, {16, 44, 45, 46, 47, 15, 22, 89, 90, 91}},
  };
  for (const Want& x : w) {
    std::vector<fint> v;
    for (fint k : x.blocks)
      for (fint p : L.words({k})) v.push_back(p);
    EXPECT_EQ(L.list(x.g), v) << "group " << x.g;
  }
}

}  // namespace

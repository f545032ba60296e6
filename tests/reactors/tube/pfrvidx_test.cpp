// The tube's layout: block lengths and gather-list lengths against the
// counts of the layout table, over the options that change them.
#include <gtest/gtest.h>

#include <vector>

#include "reactors/tube/tubelayout.h"

namespace {

using namespace kinrx;

struct Opts {
  fint cls = 52, heat = 41, film = 0, het = 1, coke = 331;
  fint kin9 = 1, kin10 = 72, kin13 = 131;
};

struct Layout {
  fint n = 0, nrxn = 0;
  fint ngrp = 0, nvl = 0, nglb = 0, nvidx = 0;
  std::vector<fint> vidx = std::vector<fint>(86), gptr = std::vector<fint>(12), gidx;
  fint len(fint k) const { return vidx[static_cast<std::size_t>(k)] - vidx[static_cast<std::size_t>(k - 1)]; }
  fint glen(fint g) const { return gptr[static_cast<std::size_t>(g)] - gptr[static_cast<std::size_t>(g - 1)]; }
};

Layout lay(const Opts& o, fint n = 3, fint nrxn = 2, fint nrev = 1, fint ntexp = 1, fint nactcl = 2,
           fint nextcf = 0, fint nexgrp = 0, const std::vector<fint>& rxn = {}, const std::vector<fint>& usr = {}) {
  Layout L;
  L.n = n;
  L.nrxn = nrxn;
  fint cfg[40] = {}, kin[15] = {}, usrcls[410] = {};
  cfg[3] = o.heat;
  cfg[4] = o.cls;
  cfg[13] = o.film;
  cfg[29] = o.het;
  cfg[32] = o.coke;
  kin[8] = o.kin9;
  kin[9] = o.kin10;
  kin[12] = o.kin13;
  for (std::size_t w = 0; w < usr.size(); ++w) usrcls[w + 1] = usr[w];  // column 0, words 2..
  std::vector<fint> rec(static_cast<std::size_t>(24 * (nrxn > 0 ? nrxn : 1)), 0);
  for (std::size_t k = 0; k < rxn.size(); ++k) rec[k] = rxn[k];
  fint nuser = 0;
  for (fint u : usr) nuser += u;
  L.gidx.assign(static_cast<std::size_t>(tube_gidx_bound(n, nrxn, nrev, nextcf, nexgrp, ntexp, nactcl, nuser)), 0);
  PFRVIDX(&n, &nrxn, &nrev, &nextcf, &nexgrp, &ntexp, &nactcl, &L.ngrp, cfg, kin, rec.data(), usrcls, &L.nvl,
          &L.nglb, &L.nvidx, L.vidx.data(), L.gptr.data(), L.gidx.data());
  return L;
}

TEST(TubeLayout, PackedTubeGroupLengthsFollowTheCounts) {
  // Class 52, heat 41, no film, heterogeneous default, net generation and
  // driving forces as variables, no rate or user variables.
  const Layout L = lay(Opts{}, 3, 2, 1, 1, 2, 1, 0);
  const fint n = 3;
  EXPECT_EQ(L.nvidx, 86);
  EXPECT_EQ(L.ngrp, 10);
  EXPECT_EQ(L.nglb, L.vidx[46] - 1);
  EXPECT_EQ(L.nvl, L.vidx[85] - 1);
  const fint want[10] = {1 + 0, n + 7, 3 * n + 2 * 2 + 5 * 1 + 1 + 2 + 1 + 10, n + 13, 2 * n + 9, n + 20, 14, 19, 15, 14};
  for (fint g = 1; g <= 10; ++g) EXPECT_EQ(L.glen(g), want[g - 1]) << "group " << g;
  // Every list names positions of the point vector.
  for (fint k = 0; k < L.gptr[10] - 1; ++k) {
    EXPECT_GE(L.gidx[static_cast<std::size_t>(k)], 1);
    EXPECT_LE(L.gidx[static_cast<std::size_t>(k)], L.nvl);
  }
}

TEST(TubeLayout, OptionsAddAndRemoveTheirBlocks) {
  // The batch class: no catalyst, friction or radiant blocks.
  {
    Opts o;
    o.cls = 53;
    o.het = 0;
    const Layout L = lay(o);
    for (fint k : {24, 25, 26, 28, 29, 30, 31, 32, 34, 36, 56, 57, 58, 61, 62, 63, 64, 65, 66, 67, 68, 69, 78, 80})
      EXPECT_EQ(L.len(k), 0) << "entry " << k;
    EXPECT_EQ(L.glen(6), 3 + 12);  // PFRHYD ends at E 83
    EXPECT_EQ(L.glen(7), 9);
  }
  // Heat 43 with and without coke narrowing.
  for (fint coke : {331, 332}) {
    Opts o;
    o.heat = 43;
    o.coke = coke;
    const Layout L = lay(o);
    EXPECT_EQ(L.len(33), 0);
    EXPECT_EQ(L.len(34), 16);
    EXPECT_EQ(L.len(80), 13);
    EXPECT_EQ(L.glen(10), coke == 332 ? 15 : 14);
  }
  // Only film 2 adds the film blocks and group 10.
  for (fint film : {1, 2}) {
    Opts o;
    o.film = film;
    const Layout L = lay(o);
    EXPECT_EQ(L.ngrp, film == 2 ? 11 : 10);
    for (fint k : {32, 57, 58, 64, 67, 68, 69, 78}) EXPECT_EQ(L.len(k), film == 2 ? 1 : 0) << k;
    if (film == 2) {
      EXPECT_EQ(L.glen(10), 18);
      EXPECT_EQ(L.glen(11), 14);
    }
  }
  // Kinetic options and the heterogeneous words.
  {
    Opts o;
    o.kin10 = 71;
    o.kin9 = 0;
    o.het = 0;
    o.kin13 = 132;
    const Layout L = lay(o);
    EXPECT_EQ(L.len(70), 0);
    EXPECT_EQ(L.len(77), 0);
    EXPECT_EQ(L.len(36), 1);
    EXPECT_EQ(L.glen(3), 5 + 3 + 3 + 1 + 2 * 2 + 1 + 5 + 2);
    EXPECT_EQ(L.glen(5), 3 + 9);
  }
}

TEST(TubeLayout, ReactionAndUserVariablesGetTheirBlocks) {
  // Reaction 1: rate variable and rate-constant variable, reversible;
  // reaction 2: rate-constant variable only.
  std::vector<fint> rxn(48, 0);
  rxn[4] = 1;   // word 5 of reaction 1
  rxn[7] = 1;   // word 8
  rxn[9] = 1;   // word 10
  rxn[24 + 9] = 1;
  const Layout L = lay(Opts{}, 3, 2, 1, 0, 0, 0, 0, rxn, {2, 3, 4, 5, 6, 7});
  EXPECT_EQ(L.len(71), 2);
  EXPECT_EQ(L.len(72), 1);
  EXPECT_EQ(L.len(76), 1);
  EXPECT_EQ(L.len(73), 2);  // USRCLS(2, 0)
  EXPECT_EQ(L.len(75), 3);  // USRCLS(3, 0)
  EXPECT_EQ(L.len(74), 4);  // USRCLS(4, 0)
  EXPECT_EQ(L.len(44), 5);  // USRCLS(5, 0)
  EXPECT_EQ(L.len(46), 6);  // USRCLS(6, 0)
  EXPECT_EQ(L.len(45), 7);  // USRCLS(7, 0)
  // The kinetic list ends with the user blocks in the order 2, 5, 4, 7, 3, 6
  // and the two holdup words.
  const std::size_t end = static_cast<std::size_t>(L.gptr[3] - 1);
  EXPECT_EQ(L.gidx[end - 1], L.vidx[25]);  // E 26.1
  EXPECT_EQ(L.gidx[end - 2], L.vidx[23]);  // E 24.1
  EXPECT_EQ(L.gidx[end - 3], L.vidx[45] + 5);  // last word of E 46
}

}  // namespace

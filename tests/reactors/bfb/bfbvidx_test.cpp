// The bed's layout: positions and gather-list lengths against the layout
// table's worked example and its counts, over the options that change
// them, with every gather list inside the point vector.
#include <gtest/gtest.h>

#include <vector>

#include "reactors/bfb/bfblayout.h"

namespace {

using namespace kinrx;
using namespace kinrx::bfb;

struct Layout {
  fint ngrp = 0, nvl = 0, nglb = 0, nvidx = 0;
  std::vector<fint> vidx = std::vector<fint>(100), gptr = std::vector<fint>(15), gidx;
  fint len(fint k) const { return vidx[static_cast<std::size_t>(k)] - vidx[static_cast<std::size_t>(k - 1)]; }
  fint glen(fint g) const { return gptr[static_cast<std::size_t>(g)] - gptr[static_cast<std::size_t>(g - 1)]; }
  fint at(fint k) const { return vidx[static_cast<std::size_t>(k - 1)]; }
};

struct Opts {
  fint kin9 = 0, kin10 = 0, kin13 = 0;
  std::vector<fint> rxn;  // RXNREC words of the reactions, 24 each
  std::vector<fint> usr;  // USRCLS(2..7, 0)
};

// n = 3, NRXN = 2, NREV = 1, NEXTCF = 2, NEXGRP = 1, NTEXP = 1, NACTCL = 2.
Layout lay(const Opts& o) {
  fint n = 3, nrxn = 2, nrev = 1, nextcf = 2, nexgrp = 1, ntexp = 1, nactcl = 2;
  Layout L;
  fint cfg[40], kin[15] = {}, usrcls[410] = {};
  for (fint& w : cfg) w = -7;  // not read
  kin[8] = o.kin9;
  kin[9] = o.kin10;
  kin[12] = o.kin13;
  fint nuser = 0;
  for (std::size_t w = 0; w < o.usr.size(); ++w) {
    usrcls[w + 1] = o.usr[w];
    nuser += o.usr[w];
  }
  std::vector<fint> rec(48, 0);
  for (std::size_t k = 0; k < o.rxn.size(); ++k) rec[k] = o.rxn[k];
  L.gidx.assign(static_cast<std::size_t>(bfb_gidx_bound(n, nrxn, nrev, nextcf, nexgrp, ntexp, nactcl, nuser)), -1);
  BFBVIDX(&n, &nrxn, &nrev, &nextcf, &nexgrp, &ntexp, &nactcl, &L.ngrp, cfg, kin, rec.data(), usrcls, &L.nvl, &L.nglb,
          &L.nvidx, L.vidx.data(), L.gptr.data(), L.gidx.data());
  return L;
}

TEST(BedLayout, TheWorkedExampleOfTheLayoutTable) {
  const Layout L = lay(Opts{});
  EXPECT_EQ(L.ngrp, 14);
  EXPECT_EQ(L.nvidx, 100);
  EXPECT_EQ(L.nglb, 70);
  EXPECT_EQ(L.nvl - L.nglb, 53);
  EXPECT_EQ(L.nvl, 123);
  EXPECT_EQ(L.at(55), 71);
  EXPECT_EQ(L.at(74), 96);
  EXPECT_EQ(L.at(86), 109);
  EXPECT_EQ(L.at(98), 122);
  EXPECT_EQ(L.at(99), 123);
  EXPECT_EQ(L.at(100), 124);
  const fint want[14] = {3, 10, 10, 10, 30, 30, 34, 18, 10, 10, 40, 19, 26, 14};
  for (fint g = 1; g <= 14; ++g) EXPECT_EQ(L.glen(g), want[g - 1]) << g;
  EXPECT_EQ(L.gptr[14], 265);
  // The fixed global positions and the kinetic groups' holdup words.
  EXPECT_EQ(L.at(BE_EMF), 2 * 3 + 39);
  EXPECT_EQ(L.at(BE_ACT), 2 * 3 + 49);
  const auto last = [&](fint g) { return L.gidx[static_cast<std::size_t>(L.gptr[static_cast<std::size_t>(g)] - 2)]; };
  EXPECT_EQ(last(5), L.at(BE_EB));
  EXPECT_EQ(last(6), L.at(BE_EMF));
  for (fint i = 0; i < L.gptr[14] - 1; ++i) {
    EXPECT_GE(L.gidx[static_cast<std::size_t>(i)], 1);
    EXPECT_LE(L.gidx[static_cast<std::size_t>(i)], L.nvl);
  }
}

TEST(BedLayout, OptionsAndFlaggedReactionsChangeTheCounts) {
  const Layout base = lay(Opts{});
  const fint n = 3;
  // No driving forces: 2n point words fewer, n fewer in each kinetic group.
  {
    const Layout L = lay(Opts{0, 71, 0, {}, {}});
    EXPECT_EQ(L.nvl - L.nglb, 53 - 2 * n);
    EXPECT_EQ(L.at(78), L.at(79));
    EXPECT_EQ(L.at(90), L.at(91));
    EXPECT_EQ(L.glen(5), 30 - n);
  }
  // Reference temperature: one global word and one word per kinetic group.
  {
    const Layout L = lay(Opts{0, 0, 132, {}, {}});
    EXPECT_EQ(L.nglb, 71);
    EXPECT_EQ(L.glen(5), 31);
    EXPECT_EQ(L.glen(6), 31);
    EXPECT_EQ(L.at(55), 72);
  }
  // Net generation rates: n per phase, 2n more in the mole balances.
  {
    const Layout L = lay(Opts{1, 0, 0, {}, {}});
    EXPECT_EQ(L.nvl - L.nglb, 53 + 2 * n);
    EXPECT_EQ(L.glen(7), 34 + 2 * n);
    EXPECT_EQ(L.len(BE_BNETGEN), n);
    EXPECT_EQ(L.len(BE_ENETGEN), n);
  }
  // Reaction 1 with a rate-constant variable, reversible, and a rate
  // variable; reaction 2 with a rate variable only.
  {
    std::vector<fint> rec(48, 0);
    rec[4] = 1;       // word 5 of reaction 1
    rec[7] = 1;       // word 8
    rec[9] = 1;       // word 10
    rec[24 + 7] = 2;  // word 8 of reaction 2
    const Layout L = lay(Opts{0, 0, 0, rec, {}});
    EXPECT_EQ(L.nvl - L.nglb, 53 + 2 * (1 + 1 + 2));
    EXPECT_EQ(L.len(BE_BKVAR), 1);
    EXPECT_EQ(L.len(BE_EKEQVAR), 1);
    EXPECT_EQ(L.len(BE_BRATE), 2);
    EXPECT_EQ(L.glen(6), 30 + 4);
  }
  // User classes: point blocks in both phases, global blocks once.
  {
    const Layout L = lay(Opts{0, 0, 0, {}, {1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(L.nglb, base.nglb + 4 + 5 + 6);
    EXPECT_EQ(L.nvl - L.nglb, 53 + 2 * (1 + 2 + 3));
    EXPECT_EQ(L.glen(5), 30 + 21);
  }
}

}  // namespace

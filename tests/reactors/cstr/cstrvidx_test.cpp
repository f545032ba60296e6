// The stirred tank's layout export: the worked example, the holdup words,
// and the counts against the closed form over a table of options.
#include "reactors/cstr/cstrvidx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kinrx::fint;

struct Layout {
  fint ngrp = 0, nvar = 0, nvidx = 0;
  std::vector<fint> vidx = std::vector<fint>(37, -1), gptr = std::vector<fint>(8, -1), gidx;
};

struct Options {
  fint n = 3, nrxn = 2, nrev = 1, nextcf = 2, nexgrp = 1, ntexp = 1, nactcl = 2;
  fint word30 = 0, kin9 = 1, kin10 = 73, kin13 = 131;
  std::vector<fint> w10, w5, w8;  // per reaction: RXNREC words 10, 5, 8
  fint usr[8] = {};               // USRCLS column 0 words 2..7 at [2..7]
};

Layout layout(const Options& o) {
  std::vector<fint> cfgopt(40, 0), kinopt(15, 0), usrcls(410, 0);
  cfgopt[29] = o.word30;
  kinopt[8] = o.kin9;
  kinopt[9] = o.kin10;
  kinopt[12] = o.kin13;
  for (int w = 2; w <= 7; ++w) usrcls[static_cast<std::size_t>(w - 1)] = o.usr[w];
  std::vector<fint> rxnrec(static_cast<std::size_t>(24 * std::max<fint>(o.nrxn, 1)), 0);
  for (fint r = 0; r < o.nrxn; ++r) {
    auto word = [&](const std::vector<fint>& v) { return r < static_cast<fint>(v.size()) ? v[static_cast<std::size_t>(r)] : 0; };
    rxnrec[static_cast<std::size_t>(24 * r + 9)] = word(o.w10);
    rxnrec[static_cast<std::size_t>(24 * r + 4)] = word(o.w5);
    rxnrec[static_cast<std::size_t>(24 * r + 7)] = word(o.w8);
  }
  Layout l;
  l.gidx.assign(2000, -1);
  CSTRVIDX(&o.n, &o.nrxn, &o.nrev, &o.nextcf, &o.nexgrp, &o.ntexp, &o.nactcl, &l.ngrp, cfgopt.data(), kinopt.data(),
           rxnrec.data(), usrcls.data(), &l.nvar, &l.nvidx, l.vidx.data(), l.gptr.data(), l.gidx.data());
  return l;
}

TEST(CstrLayout, WorkedExample) {
  const Layout l = layout(Options{});
  EXPECT_EQ(l.vidx, (std::vector<fint>{1,  6,  9,  10, 11, 14, 19, 22, 23, 24, 27, 28, 29, 29, 29, 32, 32, 34, 36,
                                        37, 38, 42, 44, 45, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 51, 52, 53}));
  EXPECT_EQ(l.nvar, 52);
  EXPECT_EQ(l.nvidx, 37);
  EXPECT_EQ(l.ngrp, 7);
  EXPECT_EQ(l.gptr, (std::vector<fint>{1, 4, 14, 45, 65, 76, 87, 94}));
  // Group 1: the extended-reaction variables; group 4: feed, product, the
  // three net generation rates and the volume; group 7 product, V, tau.
  EXPECT_EQ(std::vector<fint>(l.gidx.begin(), l.gidx.begin() + 3), (std::vector<fint>{42, 43, 44}));
  std::vector<fint> g4;
  for (fint p = 1; p <= 8; ++p) g4.push_back(p);
  for (fint p = 14; p <= 21; ++p) g4.push_back(p);
  for (fint p : {48, 49, 50, 27}) g4.push_back(p);
  EXPECT_EQ(std::vector<fint>(l.gidx.begin() + 44, l.gidx.begin() + 64), g4);
  EXPECT_EQ(std::vector<fint>(l.gidx.begin() + 86, l.gidx.begin() + 93), (std::vector<fint>{14, 15, 16, 17, 18, 27, 28}));
  EXPECT_EQ(l.gidx[93], -1);  // nothing written past GPTR(8) - 1
}

TEST(CstrLayout, HoldupWordsComeAfterTheResidenceTimeAndCloseTheKineticGroup) {
  Options o;
  o.word30 = 1;
  const Layout base = layout(Options{});
  const Layout l = layout(o);
  EXPECT_EQ(l.vidx[12], 29);
  EXPECT_EQ(l.vidx[13], 30);
  for (std::size_t k = 14; k < 37; ++k) EXPECT_EQ(l.vidx[k], base.vidx[k] + 2) << "entry " << k + 1;
  const fint end3 = l.gptr[3] - 1;  // last entry of group 3
  EXPECT_EQ(l.gidx[static_cast<std::size_t>(end3 - 2)], 29);
  EXPECT_EQ(l.gidx[static_cast<std::size_t>(end3 - 1)], 30);
}

// NVAR = 6n + 2 NRXN + 5 NREV + NTEXP + NEXTCF + NEXGRP + NACTCL + 19 plus
// the optional blocks; every block is laid end to end and the gather lists
// take the stated lengths.
TEST(CstrLayout, CountsFollowTheClosedFormOverATableOfOptions) {
  std::vector<Options> table;
  table.push_back(Options{});
  {
    Options o;
    o.n = 5, o.nrxn = 4, o.nrev = 2, o.nextcf = 0, o.nexgrp = 0, o.ntexp = 0, o.nactcl = 0;
    o.kin10 = 71, o.kin13 = 132, o.word30 = 1;
    o.w10 = {1, 2, 0, 3}, o.w5 = {1, 0, 0, 2}, o.w8 = {0, 1, 1, 0};
    table.push_back(o);
  }
  {
    Options o;
    o.n = 1, o.nrxn = 1, o.nrev = 0, o.nextcf = 0, o.nexgrp = 0, o.ntexp = 1, o.nactcl = 4;
    o.usr[2] = 2, o.usr[3] = 1, o.usr[4] = 3, o.usr[5] = 4, o.usr[6] = 1, o.usr[7] = 2;
    o.w10 = {1}, o.w8 = {1};
    table.push_back(o);
  }
  {
    Options o;  // no net generation rates: the layout loses n words
    o.kin9 = 0;
    table.push_back(o);
  }
  for (const Options& o : table) {
    SCOPED_TRACE(o.n * 100 + o.nrxn);
    const Layout l = layout(o);
    auto flagged = [&](const std::vector<fint>& a, const std::vector<fint>* b) {
      fint k = 0;
      for (std::size_t r = 0; r < a.size(); ++r)
        if (a[r] != 0 && (b == nullptr || (r < b->size() && (*b)[r] != 0))) ++k;
      return k;
    };
    fint nvar = 6 * o.n + 2 * o.nrxn + 5 * o.nrev + o.ntexp + o.nextcf + o.nexgrp + o.nactcl + 19;
    if (o.word30 == 1) nvar += 2;
    if (o.kin13 == 132) nvar += 1;
    nvar += flagged(o.w10, nullptr) + flagged(o.w10, &o.w5) + flagged(o.w8, nullptr);
    for (int w = 2; w <= 7; ++w) nvar += o.usr[w];
    if (o.kin10 == 71) nvar -= o.n;
    if (o.kin9 == 0) nvar -= o.n;
    EXPECT_EQ(l.nvar, nvar);
    EXPECT_EQ(l.vidx[36], nvar + 1);
    for (std::size_t k = 1; k < 37; ++k) EXPECT_LE(l.vidx[k - 1], l.vidx[k]);
    const fint len1 = o.nextcf + o.nexgrp, len2 = o.n + 7, len4 = 3 * o.n + 11;
    EXPECT_EQ(l.gptr[1] - l.gptr[0], len1);
    EXPECT_EQ(l.gptr[2] - l.gptr[1], len2);
    EXPECT_EQ(l.gptr[4] - l.gptr[3], len4);
    EXPECT_EQ(l.gptr[5] - l.gptr[4], 11);
    EXPECT_EQ(l.gptr[6] - l.gptr[5], 11);
    EXPECT_EQ(l.gptr[7] - l.gptr[6], 7);
    EXPECT_EQ(l.gptr[7] - 1, kinrx::cstr_gidx_len(nvar, o.n, o.nextcf));
    // The kinetic group gathers every block but the feed's, the product mole
    // fractions, volume, residence time, group variables, duty and drop.
    EXPECT_EQ(l.gptr[3] - l.gptr[2], nvar - 3 * o.n - 11 - o.nexgrp);
    // Outside the net-generation run of group 4 every gathered position is a
    // variable.
    for (fint k = 1; k < l.gptr[7]; ++k) {
      const fint p = l.gidx[static_cast<std::size_t>(k - 1)];
      const bool netgen = k >= l.gptr[3] + 2 * o.n + 10 && k < l.gptr[3] + 3 * o.n + 10;
      if (!netgen || o.kin9 != 0) {
        EXPECT_GE(p, 1);
        EXPECT_LE(p, nvar);
      }
    }
  }
}

}  // namespace

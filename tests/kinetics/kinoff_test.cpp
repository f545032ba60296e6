// The kinetic block's offset table against layouts worked out by hand.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/limits.h"
#include "kinetics/kinoff.h"

using namespace kinrx;

namespace {

struct Layout {
  const char* name;
  fint ncomp, nrxn, nrev, nextcf, ntexp, nactcl;
  fint cfg14, kin13, cfg30;
  fint u2, u5, u4, u7, u3, u6;  // USRCLS column 0
  std::vector<fint> koff;       // KOFF(1..27)
  bool fits;
};

std::vector<fint> run(const Layout& l, bool* fits) {
  std::vector<fint> cfgopt(CFGOPT_WORDS, 0), kinopt(KINOPT_WORDS, 0), usrcls(10 * 41, 0);
  cfgopt[13] = l.cfg14;
  cfgopt[29] = l.cfg30;
  kinopt[12] = l.kin13;
  Mat<fint> u(usrcls.data(), 10, 41, 1, 0);
  u(2, 0) = l.u2;
  u(5, 0) = l.u5;
  u(4, 0) = l.u4;
  u(7, 0) = l.u7;
  u(3, 0) = l.u3;
  u(6, 0) = l.u6;
  // Words the table must not read.
  u(1, 0) = 7;
  u(8, 0) = 9;
  u(9, 0) = 11;
  u(10, 0) = 13;
  std::vector<fint> koff(KOFF_ENTRIES, -99);
  *fits = KINOFF(l.ncomp, l.nrxn, l.nrev, l.nextcf, l.ntexp, l.nactcl, Vec<fint>(cfgopt.data(), CFGOPT_WORDS),
                 Vec<fint>(kinopt.data(), KINOPT_WORDS), u, Vec<fint>(koff.data(), KOFF_ENTRIES));
  return koff;
}

}  // namespace

TEST(Kinoff, TableAgainstHandLayouts) {
  const fint big = std::numeric_limits<fint>::max() / 2;
  const Layout cases[] = {
      // Every optional block present: surface temperature 9, activity 10-12,
      // reference temperature 13, parameters 14-17 and 18-21, exponent 22,
      // multipliers 23-24, coefficients 25-32, extended 33, MW 34, density
      // 35, concentrations 36-38, k 39-42, K 43-44, rates 45-48, net 49-51,
      // user 52-53, 54, 55-57, 58-59, 60-63, 64, scaling 65 and 66.
      {"all blocks", 3, 4, 2, 1, 1, 2, 2, 132, 1, 2, 1, 3, 2, 4, 1,
       {1, 6, 9, 10, 13, 14, 18, 22, 23, 25, 33, 34, 35, 36, 39, 43, 45, 49, 52, 54, 55, 58, 60, 64, 65, 66, 67},
       true},
      // No surface temperature, standard rate constants, no scaling: KOFF(4) =
      // NCOMP + 6, KOFF(6) = KOFF(4) + NACTCL + 1, entries 3 and 5 absent,
      // KOFF(25) = KOFF(26) = KOFF(27).
      {"no optional blocks", 3, 4, 2, 1, 1, 2, 1, 131, 0, 2, 1, 3, 2, 4, 1,
       {1, 6, 0, 9, 0, 12, 16, 20, 21, 23, 31, 32, 33, 34, 37, 41, 43, 47, 50, 52, 53, 56, 58, 62, 63, 63, 63},
       true},
      // Nothing but one component: negative counts hold nothing.
      {"empty counts", 1, 0, -2, 0, -1, 0, 0, 0, 0, 0, -5, 0, 0, 0, -3,
       {1, 6, 0, 7, 0, 8, 8, 8, 8, 8, 8, 8, 9, 10, 11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12},
       true},
      {"too long", 3, 4, 2, 1, 1, 2, 1, 131, 1, big, big, big, 0, 0, 0, {}, false},
  };
  for (const Layout& l : cases) {
    bool fits = true;
    const std::vector<fint> koff = run(l, &fits);
    EXPECT_EQ(fits, l.fits) << l.name;
    if (!l.koff.empty()) {
      EXPECT_EQ(koff, l.koff) << l.name;
    }
  }
}

TEST(Kinoff, BlockLengthsFollowTheCounts) {
  // Each count grows exactly its own block (and moves the ones after it).
  const Layout base = {"base", 3, 4, 2, 1, 1, 2, 2, 132, 1, 2, 1, 3, 2, 4, 1, {}, true};
  bool fits = true;
  const std::vector<fint> k0 = run(base, &fits);
  struct Grow {
    fint Layout::*count;
    int block;   // first KOFF entry whose block grows
    fint total;  // words the vector grows by
  } grows[] = {{&Layout::ncomp, 2, 3}, {&Layout::nactcl, 4, 1}, {&Layout::nrev, 9, 6},
               {&Layout::nextcf, 11, 1}, {&Layout::u2, 19, 1}, {&Layout::u6, 24, 1}};
  for (const Grow& g : grows) {
    Layout l = base;
    l.*(g.count) += 1;
    const std::vector<fint> k1 = run(l, &fits);
    EXPECT_EQ(k1[26] - k0[26], g.total) << "block " << g.block;
    for (int e = 1; e <= g.block; ++e) {
      if (e == 3 || e == 5) continue;
      EXPECT_EQ(k1[e - 1], k0[e - 1]) << "block " << g.block << " entry " << e;
    }
  }
}

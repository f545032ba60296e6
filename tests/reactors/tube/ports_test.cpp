// The tube's inlet and outlet groups through the central-difference
// harness on a point vector laid out by block, with their counts and the
// stream-basis conversions they state.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "reactors/tube/tube.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"

namespace {

using namespace kinrx_test;

// A position table with the blocks the port groups read at their layout
// lengths and every other block one word long.
struct Layout {
  std::array<fint, 86> vidx{};
  fint nvl = 0;
  Layout(fint n, bool radiant) {
    fint pos = 1;
    for (fint k = 1; k <= 85; ++k) {
      vidx[k - 1] = pos;
      fint len = 1;
      if (k == 1 || k == 5 || k == 50) len = 5;
      if (k == 2 || k == 6 || k == 51) len = n;
      if (k == 34) len = radiant ? 16 : 0;
      if (k == 80) len = radiant ? 13 : 0;
      pos += len;
    }
    vidx[85] = pos;
    nvl = pos - 1;
  }
  kinrx::Vec<const fint> view() const { return kinrx::Vec<const fint>(vidx.data(), 86); }
};

// A point vector with every word different from the others and from 1.
std::vector<double> point_vector(fint nvl) {
  std::vector<double> v;
  for (fint i = 1; i <= nvl; ++i) v.push_back(0.35 + 0.173 * static_cast<double>(i % 11) + 0.01 * static_cast<double>(i));
  return v;
}

const double kMw[] = {2.016, 28.01, 44.01, 18.015};

GroupAtPoint port_group(TubeGroupFn fn, const Cfg& cfg, fint n, const Layout& lay) {
  GroupAtPoint gp;
  gp.fn = fn;
  gp.proto.cfgopt = cfg.view();
  gp.proto.ncomp = n;
  gp.proto.mwcomp = kinrx::Vec<const double>(kMw, 4);
  gp.proto.vidxtab = lay.view();
  gp.nloc = lay.nvl;
  gp.ncp = 0;
  return gp;
}

TEST(TubePorts, InletAndOutletJacobiansAndCounts) {
  for (const char* units : {"SI", "ENGLISH"}) {
    UnitSetGuard guard(units);
    for (fint heat : {41, 42, 43}) {
      for (fint basis : {261, 262, 263, 264}) {
        for (fint n : {1, 4}) {
          const Layout lay(n, heat == 43);
          const Cfg cfg(heat, 52, 0, basis);
          for (int out = 0; out < 2; ++out) {
            const GroupAtPoint gp = port_group(out ? kinrx::PFROUT : kinrx::PFRINL, cfg, n, lay);
            const std::string where = std::string(out ? "PFROUT" : "PFRINL") + " heat " + std::to_string(heat) +
                                      " basis " + std::to_string(basis) + " n " + std::to_string(n) + " " + units;
            const std::string r = gp.check(point_vector(lay.nvl));
            EXPECT_EQ(r, "") << where << ":\n" << r;
            const Pattern pt = gp.pattern();
            const fint extra = heat == 43 ? 1 : 0;
            if (out) {
              EXPECT_EQ(pt.rows, n + 15 + extra) << where;
              EXPECT_EQ(pt.nnz, 6 * n + 33 + 3 * extra) << where;
            } else {
              const fint less = heat == 42 ? 1 : 0;
              EXPECT_EQ(pt.rows, n + 10 - less + extra) << where;
              EXPECT_EQ(pt.nnz, 7 * n + 22 - 2 * less + extra) << where;
            }
          }
        }
      }
    }
  }
}

TEST(TubePorts, MoleFractionBasisEquatesTheCompositions) {
  // Basis 261: the conversion rows are x - s with the values 1, 0, 0, 0, 0, -1.
  const fint n = 2;
  const Layout lay(n, false);
  const Cfg cfg(41, 52, 0, 261);
  const GroupAtPoint gp = port_group(kinrx::PFRINL, cfg, n, lay);
  const std::vector<double> pv = point_vector(lay.nvl);
  const Pattern pt = gp.pattern();
  const std::vector<double> v = gp.values(pv, pt.nnz);
  const std::vector<double> r = gp.residuals(pv, pt.rows);
  // Rows 6 and 7; their values start after 2+2+2+5+2 = 13 entries.
  for (fint i = 0; i < n; ++i) {
    EXPECT_DOUBLE_EQ(r[5 + i], pv[lay.vidx[1] - 1 + i] - pv[lay.vidx[50] - 1 + i]);
    const std::vector<double> got(v.begin() + 13 + 6 * i, v.begin() + 19 + 6 * i);
    EXPECT_EQ(got, (std::vector<double>{1, 0, 0, 0, 0, -1}));
  }
}

}  // namespace

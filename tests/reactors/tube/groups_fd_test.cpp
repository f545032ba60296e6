// Every tube group's 'J' against central differences of its 'R' at the
// reactor's first point and at interior points, over the configurations a
// tube can have, in SI and ENGLISH host units.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reactors/tube/tube.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"

namespace {

using namespace kinrx_test;

// Each case pairs a group with a configuration and a set of local values, and run() checks the
// group's Jacobian by differences at several places in the reactor. The tests build their lists of
// cases first and then pass each one through run(). The Ergun relation has a plain argument list
// instead of the group interface, so its test calls the shared checker directly.
struct Case {
  std::string name;
  TubeGroupFn fn;
  Cfg cfg;
  std::vector<double> values;
  const char* units = "SI";
  fint ncomp = 0;
};

// The view below always spans these five words, so a case may have at most five components; the
// mole balance cases use one or three.
const double kMw[] = {2.016, 28.01, 44.01, 18.015, 16.04};

void run(const Case& c) {
  // Boundary and interior points: the first point, the first and last
  // point of an element (one and three points beyond the first), a middle
  // point.
  struct Where {
    fint ncp, j, p;
  };
  // Only the first entry has p = 1 and reaches the form a group takes at the reactor's inlet; the
  // others exercise the interior form at NCP 1 and 3.
  static const Where where[] = {{2, 1, 1}, {1, 2, 2}, {3, 1, 4}, {3, 3, 7}, {3, 4, 8}};
  // Set before the loop so that 'R' and 'J' run under the same unit set at every point.
  UnitSetGuard units(c.units);
  for (const Where& w : where) {
    GroupAtPoint gp;
    gp.fn = c.fn;
    gp.proto.cfgopt = c.cfg.view();
    gp.proto.ncomp = c.ncomp;
    gp.proto.mwcomp = kinrx::Vec<const double>(kMw, 5);
    gp.proto.z = 0.4;
    // The local length is taken from the case, so its values must cover the group's whole local
    // vector.
    gp.nloc = static_cast<fint>(c.values.size());
    gp.ncp = w.ncp;
    gp.j = w.j;
    gp.p = w.p;
    const std::string r = gp.check(element_of(c.values, w.ncp));
    EXPECT_EQ(r, "") << c.name << " (" << c.units << ") NCP " << w.ncp << " point " << w.j << " of element, "
                     << w.p << " of reactor:\n"
                     << r;
  }
}

TEST(TubeGroupsFd, GeometryEnergyPressureAndMoleBalances) {
  std::vector<Case> cases;
  for (const char* u : {"SI", "ENGLISH"}) {
    for (fint heat : {41, 42, 43})
      cases.push_back({"PFRGEO heat " + std::to_string(heat), kinrx::PFRGEO, Cfg(heat, 52), geo_values(), u});
    // Option 332 adds a dependence to this group: the count table gives it 19 + 3 * NCP interior
    // nonzeros against 18 + 3 * NCP for 331.
    cases.push_back({"PFRGEO coke narrowing", kinrx::PFRGEO, Cfg(43, 51, 0, 261, 332), geo_values(), u});
    for (fint heat : {41, 42, 43})
      cases.push_back({"PFRENE heat " + std::to_string(heat), kinrx::PFRENE, Cfg(heat, 52), ene_values(), u});
    for (fint cls : {51, 52, 53, 56})
      cases.push_back({"PFRPRS class " + std::to_string(cls), kinrx::PFRPRS, Cfg(41, cls), prs_values(cls), u});
  }
  // Basis 265 is absent because the group has no rows for it, which leaves nothing to difference.
  for (fint basis : {261, 262, 263, 264})
    for (fint n : {1, 3})
      cases.push_back({"PFRMAS basis " + std::to_string(basis) + " n " + std::to_string(n), kinrx::PFRMAS,
                       Cfg(41, 52, 0, basis), mas_values(n, basis), "SI", n});
  for (const Case& c : cases) run(c);
}

TEST(TubeGroupsFd, WallPolynomialAndRadiantWall) {
  std::vector<Case> cases;
  for (fint heat : {41, 42})
    cases.push_back({"TUBPOLY heat " + std::to_string(heat), kinrx::TUBPOLY, Cfg(heat, 52), poly_values()});
  const auto kelvin = [](double t) { return t; };
  // Converts kelvin to the ENGLISH host unit, for example 900 K to 1620 - 459.67 = 1160.33.
  const auto fahrenheit = [](double t) { return t * 1.8 - 459.67; };
  for (double coke : {0.0, 0.004}) {
    const std::string tag = coke > 0 ? " with coke" : " without coke";
    cases.push_back({"RADWALL" + tag, kinrx::RADWALL, Cfg(43, 51, 0, 261, 332), wall_values(kelvin, coke)});
    cases.push_back(
        {"RADWALL" + tag, kinrx::RADWALL, Cfg(43, 52, 2), wall_values(fahrenheit, coke), "ENGLISH"});
  }
  for (const Case& c : cases) run(c);
}

TEST(TubeGroupsFd, ErgunPartials) {
  // f, Re, eps, a, b
  for (const std::vector<double>& x : {std::vector<double>{0.5, 350.0, 0.42, 1.0, 1.0},
                                       std::vector<double>{3.0, 12.0, 0.6, 0.8, 1.3}}) {
    // Wraps the scalar residual as a system of one row, with all five arguments as its unknowns,
    // which is the form the checker takes.
    auto res = [](const std::vector<double>& v) {
      double f = v[0], r = 0.0, vals[5];
      fint n = 0;
      kinrx::FRERGUN('R', f, v[1], v[2], v[3], v[4], r, n, kinrx::Vec<double>(vals, 5));
      return std::vector<double>{r};
    };
    double f = x[0], r = 0.0;
    std::vector<double> vals(5);
    fint n = 0;
    kinrx::FRERGUN('J', f, x[1], x[2], x[3], x[4], r, n, kinrx::Vec<double>(vals.data(), 5));
    // Confirms that a partial was reported for each argument before the values are compared, in
    // argument order, as columns 1 to 5.
    EXPECT_EQ(n, 5);
    const FdResult fd = check_jacobian(x, {1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}, vals, res);
    EXPECT_TRUE(fd.ok) << fd.report;
  }
}

}  // namespace

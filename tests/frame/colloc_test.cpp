// Collocation tables: the layout of DUTAB, the contents of DUWRK, the
// interpolation between, on, below and above the element boundaries, and
// the axial derivatives, all against polynomials that the tables must
// reproduce exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/colloc.h"
#include "host/host_colloc.h"

namespace {

using kinrx::fint;

struct Tables {
  std::vector<fint> dutab = std::vector<fint>(17, -1);
  std::vector<double> duwrk;
  Tables(fint ne, fint np, std::vector<double> zgrid, double alpha = 0.0, double beta = 0.0) {
    fint one = 1;
    DUIDX(&ne, &np, &one, &one, dutab.data());
    duwrk.assign(static_cast<std::size_t>(dutab[16]) + 3, -99.0);  // three guard words
    DU_INI(&ne, zgrid.data(), &alpha, &beta, dutab.data(), duwrk.data());
  }
  kinrx::Colloc c() const { return {dutab.data(), duwrk.data()}; }
};

TEST(CollocTables, IndexTableLayout) {
  std::vector<fint> t(17, -1);
  fint ne = 2, np = 3, one = 1;
  DUIDX(&ne, &np, &one, &one, t.data());
  EXPECT_EQ(t, (std::vector<fint>{2, 3, 1, 1, 2, 4, 1, 4, 5, 6, 10, 14, 18, 22, 38, 54, 58}));
  // DUWRK needs DUTAB(17) - 1 = NE + 3 + 5N + 2N^2 words.
  EXPECT_EQ(t[16] - 1, 2 + 3 + 5 * 4 + 2 * 16);
}

// Degenerate layouts: DU_INI writes nothing past the DUTAB(17) - 1 words
// that DUIDX gives DUWRK, also where N0 + NP - 1 + N1 is 0 or less.
TEST(CollocTables, DegenerateLayoutsStayInsideTheirWorkArray) {
  for (fint np : {0, 1, -1}) {
    for (fint ends : {0, 1}) {
      std::vector<fint> t(17, -1);
      fint ne = 2;
      DUIDX(&ne, &np, &ends, &ends, t.data());
      const fint len = t[16] - 1;
      std::vector<double> w(static_cast<std::size_t>(std::max<fint>(len, 0)) + 4, -99.0);
      const std::vector<double> z = {0.0, 0.5, 1.0};
      double alpha = 0.0, beta = 0.0;
      DU_INI(&ne, z.data(), &alpha, &beta, t.data(), w.data());
      for (std::size_t k = static_cast<std::size_t>(std::max<fint>(len, 0)); k < w.size(); ++k)
        EXPECT_EQ(w[k], -99.0) << "NP " << np << ", N0 = N1 = " << ends << ", word " << k + 1;
    }
  }
}

TEST(CollocTables, WorkArrayContents) {
  Tables tb(2, 3, {0.0, 0.4, 1.5}, 0.5, 1.0);
  const auto c = tb.c();
  EXPECT_EQ(c.z(0), 0.0);
  EXPECT_EQ(c.z(1), 0.4);
  EXPECT_EQ(c.z(2), 1.5);
  EXPECT_EQ(tb.duwrk[static_cast<std::size_t>(tb.dutab[7] - 1)], 0.5);
  EXPECT_EQ(tb.duwrk[static_cast<std::size_t>(tb.dutab[8] - 1)], 1.0);
  // Nodes 0, the two Jacobi roots, 1; the rows of A and B as the host gives them.
  std::vector<double> r(4), d1(4), d2(4), d3(4);
  fint n = 4, nint = 2, one = 1;
  double a = 0.5, b = 1.0;
  QVDPLY(&n, &n, &nint, &one, &one, &a, &b, d1.data(), d2.data(), d3.data(), r.data());
  for (fint j = 1; j <= 4; ++j) EXPECT_EQ(c.root(j), r[static_cast<std::size_t>(j - 1)]);
  EXPECT_EQ(c.root(1), 0.0);
  EXPECT_EQ(c.root(4), 1.0);
  for (fint i = 1; i <= 4; ++i) {
    std::vector<double> ra(4), rb(4);
    fint id1 = 1, id2 = 2;
    QVDDSC(&n, &n, &one, &one, &i, &id1, d1.data(), d2.data(), d3.data(), r.data(), ra.data());
    QVDDSC(&n, &n, &one, &one, &i, &id2, d1.data(), d2.data(), d3.data(), r.data(), rb.data());
    for (fint k = 1; k <= 4; ++k) {
      EXPECT_EQ(c.a(i, k), ra[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(c.b(i, k), rb[static_cast<std::size_t>(k - 1)]);
    }
  }
  // Nothing written past the array.
  const std::size_t end = static_cast<std::size_t>(tb.dutab[16] - 1);
  EXPECT_EQ(tb.duwrk[end], -99.0);
}

TEST(CollocTables, TwoNodeElementIsTheDifferenceQuotient) {
  Tables tb(1, 1, {0.0, 2.0});
  const auto c = tb.c();
  EXPECT_EQ(c.n(), 2);
  EXPECT_EQ(c.root(1), 0.0);
  EXPECT_EQ(c.root(2), 1.0);
  for (fint i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.a(i, 1), -1.0);
    EXPECT_EQ(c.a(i, 2), 1.0);
  }
}

// Point values of a profile that is a different cubic on each element:
// element e holds p_e(z) = (e + 1) + e z - 0.5 z^2 + 0.1 e z^3 at its
// nodes; the point blocks have two variables (the profile in variable 2,
// variable 1 a marker).
double profile(fint e, double z) {
  const double a = static_cast<double>(e);
  return (a + 1.0) + a * z - 0.5 * z * z + 0.1 * a * z * z * z;
}
double profile_d(fint e, double z) { return static_cast<double>(e) - z + 0.3 * static_cast<double>(e) * z * z; }
double profile_dd(fint e, double z) { return -1.0 + 0.6 * static_cast<double>(e) * z; }

std::vector<double> point_values(const Tables& tb) {
  const auto c = tb.c();
  std::vector<double> xp;
  for (fint e = 1; e <= c.ne(); ++e)
    for (fint k = 1; k <= c.n(); ++k) {
      const double z = c.z(e - 1) + (c.z(e) - c.z(e - 1)) * c.root(k);
      xp.push_back(-1.0);
      xp.push_back(profile(e, z));
    }
  return xp;
}

TEST(CollocTables, InterpolationOnBetweenBelowAndAboveTheBoundaries) {
  Tables tb(3, 3, {0.0, 0.5, 1.25, 2.0});
  std::vector<double> xp = point_values(tb);
  const fint idx[1] = {2};
  struct Case { double zz; fint element; } cases[] = {
      {0.0, 1},   // z_0: element 1, the first node
      {0.2, 1},   // between
      {0.5, 1},   // an inner boundary belongs to the element it ends
      {0.5000001, 2},
      {1.25, 2},
      {1.9, 3},
      {2.0, 3},   // z_NE
      {-0.1, 1},  // below z_0: element 1 continued
      {2.3, 3},   // above z_NE: the last element continued
  };
  for (const auto& k : cases) {
    EXPECT_EQ(kinrx::du_element(tb.c(), k.zz), k.element) << k.zz;
    double out[2] = {-5.0, -5.0};
    kinrx::DUINTP(1, idx, k.zz, out, 2, xp.data(), tb.dutab.data(), tb.duwrk.data());
    EXPECT_NEAR(out[0], profile(k.element, k.zz), 1e-12) << k.zz;
    EXPECT_EQ(out[1], -5.0);
  }
  // On a node the value is that node's, exactly.
  double out = 0.0;
  kinrx::DUINTP(1, idx, 0.5, &out, 2, xp.data(), tb.dutab.data(), tb.duwrk.data());
  EXPECT_EQ(out, xp[2 * 4 - 1]);
  // nv = 0: the weights are computed, OUT is untouched.
  std::vector<double> w0(tb.duwrk.begin() + tb.dutab[15] - 1, tb.duwrk.begin() + tb.dutab[16] - 1);
  out = -5.0;
  kinrx::DUINTP(0, idx, 0.2, &out, 2, xp.data(), tb.dutab.data(), tb.duwrk.data());
  EXPECT_EQ(out, -5.0);
  std::vector<double> w1(tb.duwrk.begin() + tb.dutab[15] - 1, tb.duwrk.begin() + tb.dutab[16] - 1);
  EXPECT_NE(w0, w1);
}

TEST(CollocTables, InterpolationWithoutElementsGivesZero) {
  std::vector<fint> dutab(17);
  kinrx::du_layout(0, 2, 1, 1, dutab.data());
  std::vector<double> duwrk(static_cast<std::size_t>(dutab[16]), 0.0);
  const fint idx[2] = {1, 1};
  double out[2] = {-5.0, -5.0};
  kinrx::DUINTP(2, idx, 0.3, out, 1, nullptr, dutab.data(), duwrk.data());
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
}

TEST(CollocTables, AxialDerivativesAtEveryNode) {
  Tables tb(2, 3, {1.0, 1.4, 2.5});
  const auto c = tb.c();
  std::vector<double> xp = point_values(tb);
  for (fint e = 1; e <= 2; ++e) {
    const double h = c.z(e) - c.z(e - 1);
    for (fint j = 1; j <= 4; ++j) {
      const double z = c.z(e - 1) + h * c.root(j);
      double dy = 0.0, dy2 = 0.0, dj[4];
      fint icol[4];
      kinrx::DUDER('R', 2, xp.data(), 2, e, j, &dy, nullptr, nullptr, tb.dutab.data(), tb.duwrk.data());
      EXPECT_NEAR(dy, profile_d(e, z), 1e-11) << e << " " << j;
      // The second-derivative matrix, also divided once by h.
      kinrx::DUDER2('R', 2, xp.data(), 2, e, j, &dy2, nullptr, nullptr, tb.dutab.data(), tb.duwrk.data());
      EXPECT_NEAR(dy2, profile_dd(e, z) * h, 1e-10) << e << " " << j;
      // 'S' names the node first and then the element's other nodes; 'J'
      // gives their weights in that order, so they rebuild 'R'.
      kinrx::DUDER('S', 2, xp.data(), 2, e, j, nullptr, nullptr, icol, tb.dutab.data(), tb.duwrk.data());
      kinrx::DUDER('J', 2, xp.data(), 2, e, j, nullptr, dj, nullptr, tb.dutab.data(), tb.duwrk.data());
      EXPECT_EQ(icol[0], ((e - 1) * 4 + j - 1) * 2 + 2);
      double s = 0.0;
      fint prev = 0;
      for (int k = 0; k < 4; ++k) {
        if (k > 1) {
          EXPECT_GT(icol[k], prev);
        }
        prev = icol[k];
        s += dj[k] * xp[static_cast<std::size_t>(icol[k] - 1)];
      }
      EXPECT_NEAR(s, dy, 1e-12);
      // Any other letter writes nothing.
      double untouched = -3.0;
      kinrx::DUDER('X', 2, xp.data(), 2, e, j, &untouched, nullptr, nullptr, tb.dutab.data(), tb.duwrk.data());
      EXPECT_EQ(untouched, -3.0);
    }
  }
}

}  // namespace

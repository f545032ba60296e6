// The host's orthogonal-collocation routines against closed forms: the
// shifted Legendre roots, the one-node Jacobi root of an asymmetric weight,
// the node-polynomial derivatives from its expanded coefficients, and
// derivative matrices and interpolation weights that are exact on
// polynomials of degree below the node count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/host_colloc.h"

namespace {

struct Nodes {
  hint nt = 0;
  std::vector<double> r, d1, d2, d3;
};

Nodes nodes(hint n, hint n0, hint n1, double alpha, double beta) {
  Nodes k;
  k.nt = n + n0 + n1;
  const std::size_t sz = static_cast<std::size_t>(k.nt) + 2;
  k.r.assign(sz, -9.0);
  k.d1 = k.d2 = k.d3 = k.r;
  hint nd = k.nt;
  QVDPLY(&nd, &k.nt, &n, &n0, &n1, &alpha, &beta, k.d1.data(), k.d2.data(), k.d3.data(), k.r.data());
  return k;
}

std::vector<double> row(const Nodes& k, hint n0, hint n1, hint i, hint id) {
  std::vector<double> out(static_cast<std::size_t>(k.nt) + 1, -9.0);
  hint nd = k.nt, nt = k.nt;
  QVDDSC(&nd, &nt, &n0, &n1, &i, &id, k.d1.data(), k.d2.data(), k.d3.data(), k.r.data(), out.data());
  return out;
}

std::vector<double> weights(const Nodes& k, double x) {
  std::vector<double> w(static_cast<std::size_t>(k.nt) + 1, -9.0);
  hint nd = k.nt, nt = k.nt;
  QVDLGR(&nd, &nt, &x, k.r.data(), k.d1.data(), w.data());
  return w;
}

TEST(Collocation, LegendreRootsForEqualZeroParameters) {
  const double s15 = std::sqrt(0.15), s3 = 1.0 / std::sqrt(3.0);
  struct Case { hint n; std::vector<double> roots; } cases[] = {
      {1, {0.5}},
      {2, {0.5 - 0.5 * s3, 0.5 + 0.5 * s3}},
      {3, {0.5 - s15, 0.5, 0.5 + s15}},
      // P4: t^2 = (3 -+ 2 sqrt(6/5)) / 7
      {4,
       {0.5 - 0.5 * std::sqrt((3 + 2 * std::sqrt(1.2)) / 7), 0.5 - 0.5 * std::sqrt((3 - 2 * std::sqrt(1.2)) / 7),
        0.5 + 0.5 * std::sqrt((3 - 2 * std::sqrt(1.2)) / 7), 0.5 + 0.5 * std::sqrt((3 + 2 * std::sqrt(1.2)) / 7)}},
  };
  for (const auto& c : cases) {
    Nodes k = nodes(c.n, 0, 0, 0.0, 0.0);
    for (std::size_t i = 0; i < c.roots.size(); ++i) EXPECT_NEAR(k.r[i], c.roots[i], 1e-14) << c.n << " " << i;
    EXPECT_EQ(k.r[c.roots.size()], -9.0);  // nothing past the nodes
    // With both ends: 0, the roots, 1.
    Nodes e = nodes(c.n, 1, 1, 0.0, 0.0);
    EXPECT_EQ(e.r[0], 0.0);
    EXPECT_EQ(e.r[static_cast<std::size_t>(c.n) + 1], 1.0);
    for (std::size_t i = 0; i < c.roots.size(); ++i) EXPECT_NEAR(e.r[i + 1], c.roots[i], 1e-14);
  }
}

// The weight is x^beta (1 - x)^alpha: the one interior node is the mean of
// the weight, (beta + 1) / (alpha + beta + 2).
TEST(Collocation, AsymmetricParametersPinTheConvention) {
  struct Case { double alpha, beta, root; } cases[] = {{1.0, 0.0, 1.0 / 3.0}, {0.0, 1.0, 2.0 / 3.0}, {2.0, 0.5, 1.0 / 3.0}, {0.5, 2.0, 2.0 / 3.0}};
  for (const auto& c : cases) {
    Nodes k = nodes(1, 1, 1, c.alpha, c.beta);
    EXPECT_NEAR(k.r[1], c.root, 1e-15) << c.alpha << " " << c.beta;
  }
  // Two interior nodes with alpha = 1, beta = 0: from the moments
  // 1/((k+1)(k+2)) of the weight (1 - x), the monic polynomial orthogonal
  // to 1 and x is x^2 - 0.8 x + 0.1.
  Nodes k = nodes(2, 0, 0, 1.0, 0.0);
  const double disc = std::sqrt(0.64 - 0.4);
  EXPECT_NEAR(k.r[0], 0.5 * (0.8 - disc), 1e-14);
  EXPECT_NEAR(k.r[1], 0.5 * (0.8 + disc), 1e-14);
}

// Coefficients of the node polynomial, lowest power first.
std::vector<double> expand(const std::vector<double>& r, hint nt) {
  std::vector<double> c{1.0};
  for (hint i = 0; i < nt; ++i) {
    std::vector<double> next(c.size() + 1, 0.0);
    for (std::size_t k = 0; k < c.size(); ++k) {
      next[k + 1] += c[k];
      next[k] -= r[static_cast<std::size_t>(i)] * c[k];
    }
    c = next;
  }
  return c;
}
double deriv_at(const std::vector<double>& c, int order, double x) {
  double s = 0.0;
  for (std::size_t k = static_cast<std::size_t>(order); k < c.size(); ++k) {
    double f = 1.0;
    for (int j = 0; j < order; ++j) f *= static_cast<double>(k) - j;
    s += f * c[k] * std::pow(x, static_cast<double>(k) - order);
  }
  return s;
}

TEST(Collocation, NodePolynomialDerivativesAndExactDifferentiation) {
  struct Case { hint n, n0, n1; double alpha, beta; } cases[] = {
      {0, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, {3, 1, 1, 0, 0}, {4, 1, 1, 1, 1}, {2, 1, 0, 0.5, -0.5}, {5, 0, 1, 1, 0}, {6, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    Nodes k = nodes(c.n, c.n0, c.n1, c.alpha, c.beta);
    const std::vector<double> coef = expand(k.r, k.nt);
    for (hint i = 0; i < k.nt; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      const double x = k.r[u];
      EXPECT_NEAR(k.d1[u], deriv_at(coef, 1, x), 1e-11) << c.n << " node " << i;
      EXPECT_NEAR(k.d2[u], deriv_at(coef, 2, x), 1e-10) << c.n << " node " << i;
      EXPECT_NEAR(k.d3[u], deriv_at(coef, 3, x), 1e-9) << c.n << " node " << i;
    }
    // Rows of A and B applied to x^m, m < nt, give m x^(m-1) and m(m-1) x^(m-2).
    for (hint i = 1; i <= k.nt; ++i) {
      const std::vector<double> a = row(k, c.n0, c.n1, i, 1), b = row(k, c.n0, c.n1, i, 2);
      EXPECT_EQ(a[static_cast<std::size_t>(k.nt)], -9.0);  // exactly nt weights
      const double xi = k.r[static_cast<std::size_t>(i - 1)];
      for (hint m = 0; m < k.nt; ++m) {
        double da = 0.0, db = 0.0;
        for (hint j = 0; j < k.nt; ++j) {
          const double v = std::pow(k.r[static_cast<std::size_t>(j)], static_cast<double>(m));
          da += a[static_cast<std::size_t>(j)] * v;
          db += b[static_cast<std::size_t>(j)] * v;
        }
        const double md = static_cast<double>(m);
        EXPECT_NEAR(da, m == 0 ? 0.0 : md * std::pow(xi, md - 1), 1e-9) << c.n << " row " << i << " x^" << m;
        EXPECT_NEAR(db, m < 2 ? 0.0 : md * (md - 1) * std::pow(xi, md - 2), 1e-7) << c.n << " row " << i << " x^" << m;
      }
    }
  }
}

TEST(Collocation, TwoEndNodesGiveTheDifferenceQuotient) {
  Nodes k = nodes(0, 1, 1, 0.0, 0.0);
  ASSERT_EQ(k.r[0], 0.0);
  ASSERT_EQ(k.r[1], 1.0);
  for (hint i = 1; i <= 2; ++i) {
    std::vector<double> a = row(k, 1, 1, i, 1), b = row(k, 1, 1, i, 2);
    EXPECT_EQ(a[0], -1.0);
    EXPECT_EQ(a[1], 1.0);
    EXPECT_EQ(b[0], 0.0);
    EXPECT_EQ(b[1], 0.0);
  }
}

TEST(Collocation, LagrangeWeightsReproducePolynomials) {
  Nodes k = nodes(3, 1, 1, 0.0, 0.0);
  for (double x : {0.0, 0.13, 0.5, 0.77, 1.0, 1.2, -0.1}) {
    std::vector<double> w = weights(k, x);
    EXPECT_EQ(w[5], -9.0);
    for (int m = 0; m < 5; ++m) {
      double s = 0.0;
      for (std::size_t j = 0; j < 5; ++j) s += w[j] * std::pow(k.r[j], m);
      EXPECT_NEAR(s, std::pow(x, m), 1e-12) << x << " x^" << m;
    }
  }
  // At a node: that node's value only.
  std::vector<double> w = weights(k, k.r[2]);
  EXPECT_EQ(w, (std::vector<double>{0, 0, 1, 0, 0, -9}));
}

TEST(Collocation, InconsistentCountsWriteNothing) {
  std::vector<double> r(8, -9.0), d(8, -9.0);
  struct Case { hint nd, nt, n, n0, n1; double alpha; } cases[] = {
      {8, 4, 3, 1, 1, 0.0}, {3, 5, 3, 1, 1, 0.0}, {8, 3, -1, 1, 1, 0.0}, {8, 5, 3, 2, 0, 0.0}, {8, 5, 3, 1, 1, -1.0}};
  for (const auto& c : cases) {
    double beta = 0.0;
    QVDPLY(&c.nd, &c.nt, &c.n, &c.n0, &c.n1, &c.alpha, &beta, d.data(), d.data(), d.data(), r.data());
    EXPECT_EQ(r, std::vector<double>(8, -9.0)) << c.nd << " " << c.nt << " " << c.n;
  }
  Nodes k = nodes(2, 1, 1, 0, 0);
  EXPECT_EQ(row(k, 1, 1, 0, 1)[0], -9.0);
  EXPECT_EQ(row(k, 1, 1, 5, 1)[0], -9.0);
  EXPECT_EQ(row(k, 1, 1, 1, 3)[0], -9.0);
}

}  // namespace

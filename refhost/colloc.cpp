// Orthogonal collocation of the utility library: Jacobi-polynomial nodes on
// [0, 1], the derivatives of the node polynomial, rows of the first- and
// second-derivative matrices and Lagrange interpolation weights (the
// published method of Villadsen and Michelsen).
//
// Interior nodes: the monic polynomials orthogonal on [0, 1] with the
// weight x^beta (1 - x)^alpha obey q(k+1) = (x - a_k) q(k) - b_k q(k-1);
// their zeros are the eigenvalues of the symmetric tridiagonal matrix with
// the diagonal a_k and the off-diagonal sqrt(b_k), found here by bisection
// on the Sturm count, which converges for every degree without a start
// value.  With p(x) the product of (x - r_k) over all nodes:
//   p'(r_i), p''(r_i), p'''(r_i) from the product of the other factors,
//   A(i,k) = p'(r_i) / (p'(r_k) (r_i - r_k)),   A(i,i) = p''(r_i) / (2 p'(r_i)),
//   B(i,k) = A(i,k) (p''(r_i) / p'(r_i) - 2 / (r_i - r_k)),
//   B(i,i) = p'''(r_i) / (3 p'(r_i)),
//   w_k(x) = product over j != k of (x - r_j), divided by p'(r_k).
#include <cmath>
#include <limits>
#include <vector>

#include "host/host_colloc.h"

namespace {

bool counts_ok(hint nd, hint nt, hint n, hint n0, hint n1) {
  return n >= 0 && (n0 == 0 || n0 == 1) && (n1 == 0 || n1 == 1) && nt == n0 + n + n1 && nt <= nd && nt >= 0;
}

// Recurrence coefficients of the monic orthogonal polynomials on [0, 1].
void recurrence(hint n, double alpha, double beta, std::vector<double>& a, std::vector<double>& b) {
  a.assign(static_cast<std::size_t>(n), 0.0);
  b.assign(static_cast<std::size_t>(n), 0.0);
  const double s = alpha + beta;
  for (hint k = 0; k < n; ++k) {
    const double t = 2.0 * static_cast<double>(k) + s;
    // Diagonal of the Jacobi matrix on [-1, 1], mapped by x = (1 + t) / 2.
    const double diag = k == 0 ? (beta - alpha) / (s + 2.0) : (beta * beta - alpha * alpha) / (t * (t + 2.0));
    a[static_cast<std::size_t>(k)] = 0.5 * (1.0 + diag);
    if (k == 0) continue;
    const double kk = static_cast<double>(k);
    double off;
    if (k == 1)
      off = 4.0 * (1.0 + alpha) * (1.0 + beta) / ((s + 2.0) * (s + 2.0) * (s + 3.0));
    else
      off = 4.0 * kk * (kk + alpha) * (kk + beta) * (kk + s) / (t * t * (t + 1.0) * (t - 1.0));
    b[static_cast<std::size_t>(k)] = 0.25 * off;
  }
}

// Number of eigenvalues of the tridiagonal matrix below x.
hint sturm_count(const std::vector<double>& a, const std::vector<double>& b, double x) {
  hint count = 0;
  double d = 1.0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    d = (a[k] - x) - (k == 0 ? 0.0 : b[k] / d);
    if (d == 0.0) d = -std::numeric_limits<double>::epsilon() * (std::fabs(a[k]) + std::fabs(x) + 1e-300);
    if (d < 0.0) ++count;
  }
  return count;
}

void jacobi_roots(hint n, double alpha, double beta, double* out) {
  std::vector<double> a, b;
  recurrence(n, alpha, beta, a, b);
  // Gershgorin bounds of the spectrum.
  double lo = 0.0, hi = 1.0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    double r = (k > 0 ? std::sqrt(b[k]) : 0.0) + (k + 1 < a.size() ? std::sqrt(b[k + 1]) : 0.0);
    lo = std::fmin(lo, a[k] - r);
    hi = std::fmax(hi, a[k] + r);
  }
  for (hint j = 0; j < n; ++j) {
    // The (j+1)-th smallest eigenvalue: the least x with count(x) > j.
    double l = lo, h = hi;
    for (int it = 0; it < 200; ++it) {
      double m = 0.5 * (l + h);
      if (m <= l || m >= h) break;
      if (sturm_count(a, b, m) > j)
        h = m;
      else
        l = m;
    }
    out[j] = 0.5 * (l + h);
  }
}

}  // namespace

extern "C" {

void QVDPLY(const hint* nd, const hint* nt, const hint* n, const hint* n0, const hint* n1, const double* alpha,
            const double* beta, double* d1, double* d2, double* d3, double* r) {
  if (!counts_ok(*nd, *nt, *n, *n0, *n1) || !(*alpha > -1.0) || !(*beta > -1.0)) return;
  const hint total = *nt;
  if (*n0 == 1) r[0] = 0.0;
  jacobi_roots(*n, *alpha, *beta, r + *n0);
  if (*n1 == 1) r[total - 1] = 1.0;
  for (hint i = 0; i < total; ++i) {
    // q = product of the other factors; y1 = q, y2 = 2 q', y3 = 3 q''.
    double y1 = 1.0, y2 = 0.0, y3 = 0.0;
    for (hint j = 0; j < total; ++j) {
      if (j == i) continue;
      const double y = r[i] - r[j];
      y3 = y * y3 + 3.0 * y2;
      y2 = y * y2 + 2.0 * y1;
      y1 = y * y1;
    }
    d1[i] = y1;
    d2[i] = y2;
    d3[i] = y3;
  }
}

void QVDDSC(const hint* nd, const hint* nt, const hint* n0, const hint* n1, const hint* i, const hint* id,
            const double* d1, const double* d2, const double* d3, const double* r, double* row) {
  const hint total = *nt;
  if (total < 1 || total > *nd || (*n0 != 0 && *n0 != 1) || (*n1 != 0 && *n1 != 1) || *n0 + *n1 > total) return;
  if (*i < 1 || *i > total || (*id != 1 && *id != 2)) return;
  const hint ii = *i - 1;
  for (hint k = 0; k < total; ++k) {
    if (k == ii) {
      row[k] = *id == 1 ? d2[ii] / (2.0 * d1[ii]) : d3[ii] / (3.0 * d1[ii]);
      continue;
    }
    const double dx = r[ii] - r[k];
    const double a = d1[ii] / (d1[k] * dx);
    row[k] = *id == 1 ? a : a * (d2[ii] / d1[ii] - 2.0 / dx);
  }
}

void QVDLGR(const hint* nd, const hint* nt, const double* x, const double* r, const double* d1, double* w) {
  const hint total = *nt;
  if (total < 1 || total > *nd) return;
  for (hint k = 0; k < total; ++k) {
    if (*x == r[k]) {
      for (hint j = 0; j < total; ++j) w[j] = j == k ? 1.0 : 0.0;
      return;
    }
  }
  for (hint k = 0; k < total; ++k) {
    double p = 1.0;
    for (hint j = 0; j < total; ++j)
      if (j != k) p *= *x - r[j];
    w[k] = p / d1[k];
  }
}

}  // extern "C"

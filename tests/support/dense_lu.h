// Test support: a dense linear solve by Gaussian elimination with partial
// pivoting, for the Newton steps of small blocks in tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace kinrx_test {

// Solves A x = b for the n x n matrix A (row after row) in place: b
// becomes x.  False when a pivot is zero (A is singular).
inline bool dense_solve(std::vector<double>& A, std::vector<double>& b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t p = i;
    for (std::size_t q = i + 1; q < n; ++q)
      if (std::fabs(A[q * n + i]) > std::fabs(A[p * n + i])) p = q;
    if (A[p * n + i] == 0.0) return false;
    for (std::size_t c = 0; c < n; ++c) std::swap(A[i * n + c], A[p * n + c]);
    std::swap(b[i], b[p]);
    for (std::size_t q = i + 1; q < n; ++q) {
      const double m = A[q * n + i] / A[i * n + i];
      if (m == 0.0) continue;
      for (std::size_t c = i; c < n; ++c) A[q * n + c] -= m * A[i * n + c];
      b[q] -= m * b[i];
    }
  }
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t c = i + 1; c < n; ++c) s -= A[i * n + c] * b[c];
    b[i] = s / A[i * n + i];
  }
  return true;
}

}  // namespace kinrx_test

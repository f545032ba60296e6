// A forward-mode dual number for the reference host's property routines:
// a value and its derivatives along any number of directions.  An empty
// derivative list stands for a constant (every derivative 0), so constants
// cost nothing; the arithmetic and the elementary functions below
// propagate the derivatives exactly (to rounding).  Comparisons take the
// value (val()), so branches of a correlation pick the same piece as the
// plain evaluation does.
#pragma once

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace refhost {

// Derivative lists are short-lived and of a few lengths only (the
// direction count of the call), and every arithmetic step makes one: a
// free list per length keeps their blocks for reuse, so an evaluation
// allocates only until each length has its blocks.  Lists longer than
// kPooledMax go to the heap directly; so would an empty one, whose block
// has no room for the list's link.
namespace dual_pool {
constexpr std::size_t kPooledMax = 256;
struct Node {
  Node* next;
};
// Whether a list of n entries takes its block from a free list; allocate
// and deallocate must agree on it.
constexpr bool pooled(std::size_t n) { return n != 0 && n <= kPooledMax; }
// The lists of one element size: a block kept for n entries of one type
// must not go to a list of n entries of a larger one.
template <std::size_t ElemSize>
inline Node*& head(std::size_t n) {
  thread_local Node* heads[kPooledMax + 1] = {};
  return heads[n];
}
}  // namespace dual_pool

template <class T>
struct DerivAlloc {
  using value_type = T;
  static_assert(sizeof(T) >= sizeof(dual_pool::Node));
  DerivAlloc() = default;
  template <class U>
  DerivAlloc(const DerivAlloc<U>&) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    if (dual_pool::pooled(n)) {
      dual_pool::Node*& h = dual_pool::head<sizeof(T)>(n);
      if (h != nullptr) {
        dual_pool::Node* b = h;
        h = b->next;
        return reinterpret_cast<T*>(b);
      }
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (dual_pool::pooled(n)) {
      auto* b = reinterpret_cast<dual_pool::Node*>(p);
      dual_pool::Node*& h = dual_pool::head<sizeof(T)>(n);
      b->next = h;
      h = b;
      return;
    }
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const DerivAlloc<U>&) const {
    return true;
  }
};

using Derivs = std::vector<double, DerivAlloc<double>>;

struct Dual {
  double v = 0.0;
  Derivs d;
  Dual() = default;
  Dual(double x) : v(x) {}  // NOLINT: constants mix freely with duals
  Dual(double x, Derivs deriv) : v(x), d(std::move(deriv)) {}
  double der(std::size_t k) const { return k < d.size() ? d[k] : 0.0; }
};

inline double val(double x) { return x; }
inline double val(const Dual& x) { return x.v; }

// ca * a.d + cb * b.d with value v.
inline Dual lin(double v, const Dual& a, double ca, const Dual& b, double cb) {
  Dual r(v);
  const std::size_t n = a.d.size() > b.d.size() ? a.d.size() : b.d.size();
  if (n == 0) return r;
  r.d.resize(n);
  if (a.d.size() == b.d.size()) {
    for (std::size_t k = 0; k < n; ++k) r.d[k] = ca * a.d[k] + cb * b.d[k];
    return r;
  }
  for (std::size_t k = 0; k < n; ++k) r.d[k] = 0.0;
  for (std::size_t k = 0; k < a.d.size(); ++k) r.d[k] += ca * a.d[k];
  for (std::size_t k = 0; k < b.d.size(); ++k) r.d[k] += cb * b.d[k];
  return r;
}
// f(a) with f'(a) = slope.
inline Dual chain(double v, const Dual& a, double slope) {
  Dual r(v);
  if (a.d.empty()) return r;
  r.d.resize(a.d.size());
  for (std::size_t k = 0; k < a.d.size(); ++k) r.d[k] = slope * a.d[k];
  return r;
}

inline Dual operator+(const Dual& a, const Dual& b) { return lin(a.v + b.v, a, 1.0, b, 1.0); }
inline Dual operator-(const Dual& a, const Dual& b) { return lin(a.v - b.v, a, 1.0, b, -1.0); }
inline Dual operator*(const Dual& a, const Dual& b) { return lin(a.v * b.v, a, b.v, b, a.v); }
inline Dual operator/(const Dual& a, const Dual& b) {
  const double q = a.v / b.v;
  return lin(q, a, 1.0 / b.v, b, -q / b.v);
}
inline Dual operator-(const Dual& a) { return chain(-a.v, a, -1.0); }
inline Dual& operator+=(Dual& a, const Dual& b) { return a = a + b; }
inline Dual& operator-=(Dual& a, const Dual& b) { return a = a - b; }
inline Dual& operator*=(Dual& a, const Dual& b) { return a = a * b; }
inline Dual& operator/=(Dual& a, const Dual& b) { return a = a / b; }

inline Dual exp(const Dual& a) {
  const double e = std::exp(a.v);
  return chain(e, a, e);
}
inline Dual log(const Dual& a) { return chain(std::log(a.v), a, 1.0 / a.v); }
inline Dual sqrt(const Dual& a) {
  const double s = std::sqrt(a.v);
  return chain(s, a, 0.5 / s);
}
inline Dual pow(const Dual& a, double e) {
  if (a.d.empty()) return Dual(std::pow(a.v, e));
  return chain(std::pow(a.v, e), a, e * std::pow(a.v, e - 1.0));
}
inline Dual pow(double c, const Dual& a) {
  const double v = std::pow(c, a.v);
  return chain(v, a, v * std::log(c));
}

}  // namespace refhost

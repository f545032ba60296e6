// Basic types of the calling convention and small 1-based views over the
// host's arrays.
//
// Every integer the host passes is 64 bits wide, every real a double;
// character lengths travel by value as std::size_t after all explicit
// arguments.  Arrays are column-major and indexed from a lower bound
// (1 unless stated otherwise), so code can read rxnrec(23, r) exactly as
// the record layout is described.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

// Marks a routine the host calls by name: exported from the Windows DLL,
// and visible from the shared library built with hidden visibility.
#if defined(_WIN32)
#define KINRX_EXPORT extern "C" __declspec(dllexport)
#else
#define KINRX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace kinrx {

using fint = std::int64_t;
using freal = double;
using flen = std::size_t;

// A logical argument is tested on its lowest bit; a logical the library
// writes is all bits set.
constexpr fint kTrue = -1;
constexpr fint kFalse = 0;
inline bool ftest(fint v) { return (v & 1) != 0; }

[[noreturn]] inline void bounds_fail(const char* what, long long i, long long lo, long long hi) {
  std::fprintf(stderr, "kinrx: index %lld outside %s bounds %lld..%lld\n", i, what, lo, hi);
  std::abort();
}

#if KINRX_BOUNDS_CHECK
#define KINRX_CHECK_INDEX(what, i, lo, hi) \
  do { if ((i) < (lo) || (i) > (hi)) ::kinrx::bounds_fail(what, (long long)(i), (long long)(lo), (long long)(hi)); } while (0)
#else
#define KINRX_CHECK_INDEX(what, i, lo, hi) do { } while (0)
#endif

// One-dimensional view: v(i) for i in lo..lo+n-1.
template <class T>
struct Vec {
  T* p = nullptr;
  fint lo = 1;
  fint n = 0;
  Vec() = default;
  Vec(T* ptr, fint count, fint lower = 1) : p(ptr), lo(lower), n(count) {}
  // A read-only view of the same elements (Vec<fint> to Vec<const fint>).
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Vec(const Vec<U>& o) : p(o.p), lo(o.lo), n(o.n) {}
  T& operator()(fint i) const {
    KINRX_CHECK_INDEX("vector", i, lo, lo + n - 1);
    return p[i - lo];
  }
  fint hi() const { return lo + n - 1; }
  bool in(fint i) const { return i >= lo && i <= lo + n - 1; }
  T* at(fint i) const { return p + (i - lo); }  // address of element i (may be one past)
  explicit operator bool() const { return p != nullptr; }
};

// Column-major matrix view: m(i, j), i in ilo..ilo+ni-1, j in jlo..jlo+nj-1.
template <class T>
struct Mat {
  T* p = nullptr;
  fint ni = 0, nj = 0;
  fint ilo = 1, jlo = 1;
  Mat() = default;
  Mat(T* ptr, fint rows, fint cols, fint rowlo = 1, fint collo = 1)
      : p(ptr), ni(rows), nj(cols), ilo(rowlo), jlo(collo) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Mat(const Mat<U>& o) : p(o.p), ni(o.ni), nj(o.nj), ilo(o.ilo), jlo(o.jlo) {}
  T& operator()(fint i, fint j) const {
    KINRX_CHECK_INDEX("matrix row", i, ilo, ilo + ni - 1);
    KINRX_CHECK_INDEX("matrix column", j, jlo, jlo + nj - 1);
    return p[(i - ilo) + (j - jlo) * ni];
  }
  T* col(fint j) const { return p + (j - jlo) * ni; }
  bool in_col(fint j) const { return j >= jlo && j <= jlo + nj - 1; }
};

// A fixed-length blank-padded character array: element i is a field of
// `len` bytes.
struct StrArr {
  char* p = nullptr;
  flen len = 0;
  fint lo = 1;
  fint n = 0;
  StrArr() = default;
  StrArr(char* ptr, flen length, fint count, fint lower = 1) : p(ptr), len(length), lo(lower), n(count) {}
  char* operator()(fint i) const {
    KINRX_CHECK_INDEX("string array", i, lo, lo + n - 1);
    return p + (i - lo) * len;
  }
  bool in(fint i) const { return i >= lo && i <= lo + n - 1; }
};

}  // namespace kinrx

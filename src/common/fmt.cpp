// Fortran-style formatted output (see fmt.h).
//
// Digits come from the C library's correctly rounded conversions (%e, %f),
// the same source gfortran's run time uses, so every field rounds to
// nearest on the exact binary value.  The layout around the digits (sign,
// optional leading zero, exponent forms, asterisks) follows gfortran.
#include "common/fmt.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kinrx {

namespace {

// A small output builder over a caller's buffer; never writes past cap.
struct Out {
  char* p;
  flen cap;
  flen n = 0;
  void ch(char c) {
    if (n < cap) p[n] = c;
    ++n;
  }
  void rep(char c, flen k) {
    for (flen j = 0; j < k; ++j) ch(c);
  }
  void str(const char* s, flen k) {
    for (flen j = 0; j < k; ++j) ch(s[j]);
  }
  std::string_view view() const { return {p, n < cap ? n : cap}; }
};

std::string_view stars(char* out, flen cap, int w) {
  Out o{out, cap};
  o.rep('*', w > 0 ? static_cast<flen>(w) : 1);
  return o.view();
}

// Right-align body (with an optional leading minus) in w columns; w = 0:
// minimal width.  Too wide: w asterisks.
std::string_view place(char* out, flen cap, int w, bool neg, const char* body, flen blen) {
  const flen need = blen + (neg ? 1 : 0);
  if (w > 0 && need > static_cast<flen>(w)) return stars(out, cap, w);
  Out o{out, cap};
  if (w > 0) o.rep(' ', static_cast<flen>(w) - need);
  if (neg) o.ch('-');
  o.str(body, blen);
  return o.view();
}

// Infinity and NaN as gfortran writes them in a numeric field.
std::string_view nonfinite(char* out, flen cap, double v, int w) {
  if (std::isnan(v)) {
    if (w > 0 && w < 3) return stars(out, cap, w);
    return place(out, cap, w, false, "NaN", 3);
  }
  const bool neg = std::signbit(v);
  const int room = w - (neg ? 1 : 0);
  if (w > 0 && room < 3) return stars(out, cap, w);
  if (w > 0 && room >= 8) return place(out, cap, w, neg, "Infinity", 8);
  return place(out, cap, w, neg, "Inf", 3);
}

// |v| in scientific form with nd significant digits: digits into dig
// (nd of them, no point) and the decimal exponent of the first digit.
void sci(double av, int nd, char* dig, int& x10) {
  char tmp[64];
  if (nd < 1) nd = 1;
  if (nd > 40) nd = 40;
  std::snprintf(tmp, sizeof tmp, "%.*e", nd - 1, av);
  int k = 0;
  const char* s = tmp;
  for (; *s && *s != 'e'; ++s)
    if (*s >= '0' && *s <= '9') dig[k++] = *s;
  dig[k] = '\0';
  x10 = (*s == 'e') ? std::atoi(s + 1) : 0;
}

// Fixed-point digits of |v| with d decimals, always with a point.
// Returns the length (may exceed sizeof buffer: the text is then cut).
flen fixed(char* buf, flen bufsz, double av, int d) {
  const int n = std::snprintf(buf, bufsz, "%#.*f", d, av);
  return n < 0 ? 0 : static_cast<flen>(n);
}

flen cap_of(int w, flen cap) { return w > 0 && static_cast<flen>(w) < cap ? static_cast<flen>(w) : cap; }

}  // namespace

std::string_view fmt_iw(char* out, flen cap, fint v, int w, int m) {
  const bool neg = v < 0;
  std::uint64_t u = neg ? (~static_cast<std::uint64_t>(v) + 1u) : static_cast<std::uint64_t>(v);
  char dig[24];
  int nd = 0;
  while (u > 0) {
    dig[nd++] = static_cast<char>('0' + u % 10u);
    u /= 10u;
  }
  if (m < 0 && nd == 0) dig[nd++] = '0';  // Iw writes 0 as "0"
  if (m > 64) m = 64;
  const int ndig = nd > m ? nd : m;       // Iw.m: at least m digits (Iw.0 of 0: none)
  char body[72];
  int b = 0;
  for (int j = ndig - 1; j >= 0; --j) body[b++] = j < nd ? dig[j] : '0';
  if (ndig == 0 && w == 0) return place(out, cap, 1, false, "", 0);
  return place(out, cap, w, neg, body, static_cast<flen>(b));
}

std::string_view fmt_i(char* out, flen cap, fint v, int w) { return fmt_iw(out, cap, v, w, -1); }

std::string_view fmt_f(char* out, flen cap, double v, int w, int d) {
  if (!std::isfinite(v)) return nonfinite(out, cap, v, w);
  if (d < 0) d = 0;
  if (d > 300) d = 300;
  char buf[700];
  flen n = fixed(buf, sizeof buf, std::fabs(v), d);
  if (n >= sizeof buf) return stars(out, cap, w);
  const bool neg = std::signbit(v);
  const char* body = buf;
  // The zero before the point is optional: dropped when the field has no
  // room for it, and always in minimal width (F0.d).
  if (d > 0 && n >= 2 && buf[0] == '0' && buf[1] == '.') {
    if (w == 0 || n + (neg ? 1 : 0) > static_cast<flen>(w)) {
      ++body;
      --n;
    }
  }
  return place(out, cap, w, neg, body, n);
}

std::string_view fmt_e(char* out, flen cap, double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return nonfinite(out, cap, v, w);
  if (d < 0) d = 0;
  if (d > 40) d = 40;
  const int k = scale;
  // kP with -d < k < d+2 (standard range); anything else is not writable.
  if (k <= -d || k >= d + 2) return stars(out, cap, w);
  const int nd = k <= 0 ? d + k : d + 1;  // significant digits
  char dig[48];
  int x10 = 0;
  const bool zero = (v == 0.0);
  if (zero) {
    for (int j = 0; j < nd; ++j) dig[j] = '0';
    dig[nd] = '\0';
  } else {
    sci(std::fabs(v), nd, dig, x10);
  }
  const int ex = zero ? 0 : x10 + 1 - k;
  char body[96];
  int b = 0;
  bool lead0 = false;
  if (k <= 0) {
    body[b++] = '0';
    lead0 = true;
    body[b++] = '.';
    for (int j = 0; j < -k; ++j) body[b++] = '0';
    for (int j = 0; j < nd; ++j) body[b++] = dig[j];
  } else {
    for (int j = 0; j < k; ++j) body[b++] = dig[j];
    body[b++] = '.';
    for (int j = k; j < nd; ++j) body[b++] = dig[j];
  }
  const int aex = ex < 0 ? -ex : ex;
  if (aex > 999) return stars(out, cap, w);
  if (aex <= 99) {
    body[b++] = 'E';
    body[b++] = ex < 0 ? '-' : '+';
    body[b++] = static_cast<char>('0' + aex / 10);
    body[b++] = static_cast<char>('0' + aex % 10);
  } else {
    body[b++] = ex < 0 ? '-' : '+';
    body[b++] = static_cast<char>('0' + aex / 100);
    body[b++] = static_cast<char>('0' + aex / 10 % 10);
    body[b++] = static_cast<char>('0' + aex % 10);
  }
  const bool neg = std::signbit(v);
  const char* p = body;
  flen n = static_cast<flen>(b);
  if (lead0 && (w == 0 || n + (neg ? 1 : 0) > static_cast<flen>(w))) {
    ++p;
    --n;
  }
  return place(out, cap, w, neg, p, n);
}

std::string_view fmt_g(char* out, flen cap, double v, int w, int d) {
  if (!std::isfinite(v)) return nonfinite(out, cap, v, w);
  if (d < 1) return fmt_e(out, cap, v, w, d, 0);
  int x10 = 0;
  if (v != 0.0) {
    char dig[48];
    sci(std::fabs(v), d > 40 ? 40 : d, dig, x10);
  }
  // 0.1 <= |v| < 10**d after rounding to d digits: F editing in w-4
  // columns with d-1-x10 decimals, then 4 blanks; otherwise Ew.d.
  if (v == 0.0 || (x10 >= -1 && x10 <= d - 1)) {
    const int dec = v == 0.0 ? d - 1 : d - 1 - x10;
    if (w > 0 && w <= 4) return stars(out, cap, w);
    char tmp[400];
    const std::string_view fv = fmt_f(tmp, sizeof tmp, v, w > 0 ? w - 4 : 0, dec);
    if (w > 0 && fv.size() > 0 && fv[0] == '*') return stars(out, cap, w);
    Out o{out, cap};
    o.str(fv.data(), fv.size());
    o.rep(' ', 4);
    return o.view();
  }
  return fmt_e(out, cap, v, w, d, 0);
}

std::string_view fmt_ld(char* out, flen cap, fint v) { return fmt_iw(out, cap, v, 20, -1); }

std::string_view fmt_ld(char* out, flen cap, double v) {
  if (!std::isfinite(v)) return nonfinite(out, cap, v, 25);
  const double av = std::fabs(v);
  const bool neg = std::signbit(v);
  int x10 = 0;
  char dig[48];
  if (v != 0.0) sci(av, 17, dig, x10);
  if (v == 0.0 || (x10 >= -1 && x10 <= 16)) {
    char buf[64];
    const int dec = v == 0.0 ? 16 : 16 - x10;
    const flen n = fixed(buf, sizeof buf, av, dec);
    char tmp[32];
    const std::string_view f = place(tmp, sizeof tmp, 20, neg, buf, n < sizeof buf ? n : sizeof buf - 1);
    Out o{out, cap};
    o.str(f.data(), f.size());
    o.rep(' ', 5);
    return o.view();
  }
  char body[40];
  int b = 0;
  body[b++] = dig[0];
  body[b++] = '.';
  for (int j = 1; j < 17; ++j) body[b++] = dig[j];
  const int aex = x10 < 0 ? -x10 : x10;
  body[b++] = 'E';
  body[b++] = x10 < 0 ? '-' : '+';
  body[b++] = static_cast<char>('0' + aex / 100);
  body[b++] = static_cast<char>('0' + aex / 10 % 10);
  body[b++] = static_cast<char>('0' + aex % 10);
  return place(out, cap, 25, neg, body, static_cast<flen>(b));
}

// ---- FLine ------------------------------------------------------------------

void FLine::put(std::string_view s) {
  if (pos_ >= kCap) return;
  if (pos_ > len_) std::memset(buf_ + len_, ' ', pos_ - len_);
  const flen n = s.size() < kCap - pos_ ? s.size() : kCap - pos_;
  if (n > 0) std::memcpy(buf_ + pos_, s.data(), n);
  pos_ += n;
  if (pos_ > len_) len_ = pos_;
}

FLine& FLine::a(std::string_view s) {
  put(s);
  return *this;
}

FLine& FLine::aw(std::string_view s, int w) {
  if (w <= 0) return *this;
  const flen uw = static_cast<flen>(w);
  if (s.size() >= uw) {
    put(s.substr(0, uw));
  } else {
    put(s);
    static constexpr char kBlanks[] = "                                                                ";
    flen left = uw - s.size();
    while (left > 0 && pos_ < kCap) {
      const flen k = left < sizeof kBlanks - 1 ? left : sizeof kBlanks - 1;
      put({kBlanks, k});
      left -= k;
    }
  }
  return *this;
}

FLine& FLine::ar(std::string_view s, int w) {
  if (w <= 0) return *this;
  const flen uw = static_cast<flen>(w);
  if (s.size() >= uw) {
    put(s.substr(0, uw));
  } else {
    x(static_cast<int>(uw - s.size()));
    put(s);
  }
  return *this;
}

FLine& FLine::i(fint v, int w) {
  char tmp[kCap];
  put(fmt_iw(tmp, cap_of(w, sizeof tmp), v, w, -1));
  return *this;
}

FLine& FLine::iw0(fint v, int w, int m) {
  char tmp[kCap];
  put(fmt_iw(tmp, cap_of(w, sizeof tmp), v, w, m < 0 ? 0 : m));
  return *this;
}

FLine& FLine::f(double v, int w, int d) {
  char tmp[kCap];
  put(fmt_f(tmp, cap_of(w, sizeof tmp), v, w, d));
  return *this;
}

FLine& FLine::e(double v, int w, int d) {
  char tmp[kCap];
  put(fmt_e(tmp, cap_of(w, sizeof tmp), v, w, d, 0));
  return *this;
}

FLine& FLine::pe(double v, int w, int d) {
  char tmp[kCap];
  put(fmt_e(tmp, cap_of(w, sizeof tmp), v, w, d, 1));
  return *this;
}

FLine& FLine::g(double v, int w, int d) {
  char tmp[kCap];
  put(fmt_g(tmp, cap_of(w, sizeof tmp), v, w, d));
  return *this;
}

FLine& FLine::t(int col) {
  const flen c = col > 1 ? static_cast<flen>(col - 1) : 0;
  pos_ = c < kCap ? c : kCap;
  return *this;
}

FLine& FLine::x(int n) {
  if (n <= 0) return *this;
  const flen un = static_cast<flen>(n);
  pos_ = un < kCap - pos_ ? pos_ + un : kCap;
  return *this;
}

void FLine::ld_sep(bool character) {
  if (ld_ == 0 || !(character && ld_ == 1)) put(" ");
  ld_ = character ? 1 : 2;
}

FLine& FLine::ld(fint v) {
  ld_sep(false);
  char tmp[32];
  put(fmt_ld(tmp, sizeof tmp, v));
  return *this;
}

FLine& FLine::ld(double v) {
  ld_sep(false);
  char tmp[40];
  put(fmt_ld(tmp, sizeof tmp, v));
  return *this;
}

FLine& FLine::ld(std::string_view s) {
  ld_sep(true);
  put(s);
  return *this;
}

}  // namespace kinrx

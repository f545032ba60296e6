// Fixed-length, blank-padded character data.
//
// A field is (pointer, length).  Comparisons behave as if the shorter
// operand were padded with blanks; nothing here reads or writes past the
// length it is given.
#pragma once

#include <string>
#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

struct FStr {
  char* p;
  flen len;
  FStr(char* ptr, flen n) : p(ptr), len(n) {}
  std::string_view view() const { return {p, len}; }
};

// Length without trailing blanks (0 when blank).
flen flen_trim(const char* s, flen n);
inline flen flen_trim(std::string_view s) { return flen_trim(s.data(), s.size()); }
inline std::string_view ftrim(const char* s, flen n) { return {s, flen_trim(s, n)}; }
inline std::string_view ftrim(std::string_view s) { return s.substr(0, flen_trim(s)); }

// Compare as if padded with blanks.
bool feq(std::string_view a, std::string_view b);
// Same, ignoring case (ASCII).
bool feq_nocase(std::string_view a, std::string_view b);

// Copy src into the field dst of length n, blank-padding or cutting.
void fassign(char* dst, flen n, std::string_view src);
inline void fassign(FStr d, std::string_view src) { fassign(d.p, d.len, src); }
// Fill a field with blanks.
void fblank(char* dst, flen n);

// Leading blanks removed.
std::string_view fltrim(std::string_view s);

// TEXT(a:b) with 1-based inclusive columns; empty when b < a, clipped to
// the text so that a range never reaches past the field.
std::string_view fsub(std::string_view text, fint a, fint b);

// A 4-character statement word as a 32-bit integer, first character in the
// highest byte.
inline std::uint32_t word4(std::string_view w) {
  std::uint32_t v = 0;
  for (flen i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(i < w.size() ? w[i] : ' ');
  return v;
}

}  // namespace kinrx

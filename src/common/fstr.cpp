/*
 * Works on text fields by explicit length, with no terminator needed. Trimming and comparing only
 * read, assigning and blanking fill the caller's buffer, and the two extractors return views into
 * the caller's text, which must therefore outlive them.
 */
#include "common/fstr.h"

#include <cctype>
#include <cstring>

namespace kinrx {

// Trailing NULs are dropped like blanks, whereas the comparisons below treat a NUL as an ordinary
// character.
flen flen_trim(const char* s, flen n) {
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return n;
}

bool feq(std::string_view a, std::string_view b) {
  const flen n = a.size() > b.size() ? a.size() : b.size();
  for (flen i = 0; i < n; ++i) {
    const char ca = i < a.size() ? a[i] : ' ';
    const char cb = i < b.size() ? b[i] : ' ';
    if (ca != cb) return false;
  }
  return true;
}

bool feq_nocase(std::string_view a, std::string_view b) {
  const flen n = a.size() > b.size() ? a.size() : b.size();
  for (flen i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    const unsigned char cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (std::toupper(ca) != std::toupper(cb)) return false;
  }
  return true;
}

void fassign(char* dst, flen n, std::string_view src) {
  const flen k = src.size() < n ? src.size() : n;
  // memmove, since src may overlap dst.
  if (k > 0) std::memmove(dst, src.data(), k);
  if (n > k) std::memset(dst + k, ' ', n - k);
}

void fblank(char* dst, flen n) {
  if (n > 0) std::memset(dst, ' ', n);
}

std::string_view fltrim(std::string_view s) {
  flen i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string_view fsub(std::string_view text, fint a, fint b) {
  if (a < 1) a = 1;
  const fint n = static_cast<fint>(text.size());
  // With text "ABCDE", columns 4 to 9 clip to 4..5 and give "DE"; 7 to 9 leaves b = 5 < a, so
  // empty.
  if (b > n) b = n;
  if (b < a) return {};
  return text.substr(static_cast<flen>(a - 1), static_cast<flen>(b - a + 1));
}

}  // namespace kinrx

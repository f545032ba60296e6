// QVM_ITOA: an integer as trimmed text for the host.
#include <cstring>

#include "common/lists.h"

KINRX_EXPORT void QVM_ITOA(char* res, kinrx::flen lres, const kinrx::fint* n) {
  using kinrx::flen;
  // The number in a 15-character field; one that does not fit fills the
  // field with asterisks.  Digits are produced from the magnitude as an
  // unsigned value, so the most negative integer is handled too.
  constexpr flen kField = 15;
  char field[kField];
  std::memset(field, ' ', kField);
  const kinrx::fint v = *n;
  const bool neg = v < 0;
  std::uint64_t m = neg ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digits[20];
  flen nd = 0;
  do {
    digits[nd++] = static_cast<char>('0' + m % 10u);
    m /= 10u;
  } while (m != 0u);
  const flen width = nd + (neg ? 1u : 0u);
  flen p;  // first character of the text in the field
  if (width > kField) {
    std::memset(field, '*', kField);
    p = 0;
  } else {
    p = kField - width;
    flen k = p;
    if (neg) field[k++] = '-';
    while (nd > 0) field[k++] = digits[--nd];
  }
  // The text, one NUL, then blanks, within the result's length.
  flen k = 0;
  for (flen i = p; i < kField && k < lres; ++i) res[k++] = field[i];
  if (k < lres) res[k++] = '\0';
  if (k < lres) std::memset(res + k, ' ', lres - k);
}

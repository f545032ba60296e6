// Host text and number services.
//
// Character arguments are fixed-length fields; a NUL ends the text early
// (integer texts made for the library end with one).  Results are always
// blank-padded to the result length and never written past it; results
// may share storage with their argument.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/host.h"
#include "refhost/text.h"

namespace refhost {

std::string_view text_field(const char* text, std::size_t n) {
  if (text == nullptr) return {};
  const void* nul = std::memchr(text, '\0', n);
  std::size_t len = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : n;
  std::string_view s(text, len);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

namespace {

std::string_view strip(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

void put(char* res, std::size_t lres, std::string_view s) {
  std::size_t k = s.size() < lres ? s.size() : lres;
  if (k > 0) std::memmove(res, s.data(), k);
  if (lres > k) std::memset(res + k, ' ', lres - k);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t scan_real(std::string_view s, double* value) {
  std::size_t i = 0, n = s.size();
  std::string t;
  if (i < n && (s[i] == '+' || s[i] == '-')) t.push_back(s[i++]);
  std::size_t mant = 0;
  while (i < n && is_digit(s[i])) {
    t.push_back(s[i++]);
    ++mant;
  }
  if (i < n && s[i] == '.') {
    t.push_back(s[i++]);
    while (i < n && is_digit(s[i])) {
      t.push_back(s[i++]);
      ++mant;
    }
  }
  if (mant == 0) return 0;
  std::size_t end = i;
  // Exponent: a letter E, D or Q (either case) with optional sign, or a
  // sign alone; digits must follow.
  std::size_t j = i;
  bool letter = j < n && std::strchr("EeDdQq", s[j]) != nullptr;
  if (letter) ++j;
  std::string e = "e";
  if (j < n && (s[j] == '+' || s[j] == '-')) e.push_back(s[j++]);
  else if (!letter) j = i;
  if (j > i) {
    std::size_t d0 = j;
    while (j < n && is_digit(s[j])) e.push_back(s[j++]);
    if (j > d0) {
      t += e;
      end = j;
    }
  }
  errno = 0;
  double v = std::strtod(t.c_str(), nullptr);
  if (value != nullptr) *value = v;
  return end;
}

std::size_t scan_int(std::string_view s, std::int64_t* value) {
  std::size_t i = 0, n = s.size();
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  std::size_t d0 = i;
  // Accumulate as a negative number so that the most negative value fits.
  std::int64_t v = 0;
  bool over = false;
  while (i < n && is_digit(s[i])) {
    int d = s[i++] - '0';
    if (v < (INT64_MIN + d) / 10) over = true;
    else v = v * 10 - d;
  }
  if (i == d0) return 0;
  if (!neg) {
    if (v == INT64_MIN) over = true;
    else v = -v;
  }
  if (value != nullptr) *value = over ? (neg ? INT64_MIN : INT64_MAX) : v;
  return over ? std::string_view::npos : i;
}

}  // namespace refhost

using refhost::text_field;

extern "C" {

hint QVM_STRLEN(const char* text, hlen ltext) { return static_cast<hint>(text_field(text, ltext).size()); }

void QVM_UPPER(char* res, hlen lres, const char* text, hlen ltext) {
  std::string s(text_field(text, ltext));
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  refhost::put(res, lres, s);
}

void QVM_LOWER(char* res, hlen lres, const char* text, hlen ltext) {
  std::string s(text_field(text, ltext));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  refhost::put(res, lres, s);
}

void QVM_LTRIM(char* res, hlen lres, const char* text, hlen ltext) {
  std::string_view v = text_field(text, ltext);
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  std::string s(v);
  refhost::put(res, lres, s);
}

hint QVM_ATOI(const char* text, hlen ltext) {
  std::int64_t v = 0;
  std::size_t k = refhost::scan_int(refhost::strip(text_field(text, ltext)), &v);
  return k == 0 ? 0 : v;  // an overflow gives the nearest representable value
}

double QVM_ATOD(const char* text, hlen ltext) {
  double v = 0.0;
  return refhost::scan_real(refhost::strip(text_field(text, ltext)), &v) == 0 ? 0.0 : v;
}

hint QVM_ISDIGIT(const char* ch, hlen lch) { return (lch > 0 && refhost::is_digit(ch[0])) ? -1 : 0; }

void QVM_STRCENT(char* res, const char* text, const hint* width, hlen lres, hlen ltext) {
  std::string s(refhost::strip(text_field(text, ltext)));
  std::size_t w = *width <= 0 ? 0 : static_cast<std::size_t>(*width);
  if (w > lres) w = lres;
  std::string line(lres, ' ');
  // Text longer than the width is cut to it; of an odd number of spare
  // columns the extra one goes to the right.
  std::size_t k = s.size() < w ? s.size() : w;
  std::size_t left = (w - k) / 2;
  line.replace(left, k, s, 0, k);
  refhost::put(res, lres, line);
}

hint QVM_STRLENB(const char* text, hlen ltext) {
  hint n = static_cast<hint>(text_field(text, ltext).size());
  return n < 1 ? 1 : n;
}

double QVM_DEXP(const double* x) { return std::exp(*x); }

void QVM_EXTRACT(const char* spec, char* dir, char* name, hint* ierr, hlen lspec, hlen ldir, hlen lname) {
  refhost::extract_path(spec, dir, name, ierr, lspec, ldir, lname);
}

}  // extern "C"

namespace refhost {

std::size_t path_leaf(std::string_view path, bool backslash) {
  for (std::size_t k = path.size(); k > 0; --k)
    if (path_separator(path[k - 1], backslash)) return k;
  return 0;
}

void extract_path(const char* spec, char* dir, char* name, std::int64_t* ierr, std::size_t lspec, std::size_t ldir,
                  std::size_t lname, bool backslash) {
  const std::string s(strip(text_field(spec, lspec)));
  const std::size_t at = path_leaf(s, backslash);
  const std::string d = s.substr(0, at);
  std::string leaf = s.substr(at);
  const std::size_t dot = leaf.find_last_of('.');
  if (dot != std::string::npos && dot > 0) leaf.erase(dot);
  // A part that does not fit is an error; what fits is still delivered.
  if (d.size() > ldir || leaf.size() > lname) *ierr += 1;
  put(dir, ldir, d);
  put(name, lname, leaf);
}

}  // namespace refhost

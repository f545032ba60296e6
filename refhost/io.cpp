// The library's own I/O on host units: formatted lines, list-directed
// reads of integers and reals, and sequential unformatted records.
//
// List-directed input follows the Fortran rules the library's data files
// are written for: items are separated by blanks, tabs or one comma; a
// read that needs more items than a line holds continues on the next
// line, and what a line holds beyond the items needed is skipped; "!"
// starts a comment; "r*value" stands for r copies of the value; "/" ends
// the read, leaving the remaining items as they were.  Reals take the
// Fortran forms (1.5, .5, 1.5E3, 1.5D3, 1.0d0).  An empty item (two commas
// in a row, a leading comma, or "r*" with no value) would leave a value
// unset without notice, so it is taken as a bad item.
//
// Records use the common sequential unformatted framing: a 4-byte
// little-endian length, the payload, the same length again.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/hostio.h"
#include "refhost/faults.h"
#include "refhost/files.h"
#include "refhost/text.h"
#include "refhost/unittab.h"

using namespace refhost;

namespace {

constexpr hint kReadError = 1;  // unit not open or a read failed
constexpr hint kBadItem = 2;    // an item that is not a number of the kind asked

// One item of a list-directed read, as text: value and repeat count.
struct Item {
  std::string_view text;
  std::int64_t repeat = 1;
};

bool is_sep(char c) { return c == ' ' || c == '\t' || c == ','; }

// Reads n items from unit, calling store(k, text) for item k = 0..n-1.
// Returns ierr.
template <class Store>
hint read_list(hint unit, hint n, hint* lines, Store store) {
  *lines = 0;
  std::string line;
  hint got = 0;
  bool need_value = true;  // a comma now would make an empty item
  do {
    if (!unit_read_line(unit, line)) return unit_read_error(unit) ? kReadError : -1;
    ++*lines;
    std::size_t i = 0, len = line.size();
    std::size_t bang = line.find('!');
    if (bang != std::string::npos) len = bang;
    while (got < n && i < len) {
      char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c == ',') {
        if (need_value) return kBadItem;
        need_value = true;
        ++i;
        continue;
      }
      if (c == '/') return 0;
      std::size_t j = i;
      while (j < len && !is_sep(line[j])) ++j;
      std::string_view tok(line.data() + i, j - i);
      i = j;
      std::int64_t repeat = 1;
      std::size_t star = tok.find('*');
      if (star != std::string_view::npos) {
        std::string_view r = tok.substr(0, star);
        if (r.empty() || r[0] == '+' || r[0] == '-' || scan_int(r, &repeat) != r.size() || repeat < 1) return kBadItem;
        tok = tok.substr(star + 1);
        if (tok.empty()) return kBadItem;  // a null value
      }
      for (std::int64_t k = 0; k < repeat && got < n; ++k) {
        if (!store(got, tok)) return kBadItem;
        ++got;
      }
      need_value = false;
      // After a value, one comma may follow (with blanks around it).
      while (i < len && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i < len && line[i] == ',') {
        need_value = true;
        ++i;
      } else {
        need_value = false;
      }
    }
    // A comma ending a line separates it from the next one; the next line
    // may not start with another.
  } while (got < n);
  return 0;
}

void put_le32(unsigned char* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}
std::uint32_t get_le32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

}  // namespace

extern "C" {

void KRXIO_WRITE(const hint* unit, const char* line, hint* ierr, hlen len) {
  if (should_fail("KRXIO_WRITE")) {
    *ierr = 1;
    return;
  }
  *ierr = unit_write_line(*unit, std::string_view(line, len)) ? 0 : 1;
}

void KRXIO_READI(const hint* unit, const hint* n, hint* values, hint* lines, hint* ierr) {
  if (should_fail("KRXIO_READI")) {
    *lines = 0;
    *ierr = kReadError;
    return;
  }
  *ierr = read_list(*unit, *n, lines, [&](hint k, std::string_view tok) {
    std::int64_t v = 0;
    if (scan_int(tok, &v) != tok.size()) return false;  // not an integer, or too large
    values[k] = v;
    return true;
  });
}

void KRXIO_READD(const hint* unit, const hint* n, double* values, hint* lines, hint* ierr) {
  if (should_fail("KRXIO_READD")) {
    *lines = 0;
    *ierr = kReadError;
    return;
  }
  *ierr = read_list(*unit, *n, lines, [&](hint k, std::string_view tok) {
    double v = 0.0;
    if (scan_real(tok, &v) != tok.size() || !std::isfinite(v)) return false;
    values[k] = v;
    return true;
  });
}

void KRXIO_UWRITE(const hint* unit, const void* data, const hint* nbytes, hint* ierr) {
  if (should_fail("KRXIO_UWRITE")) {
    *ierr = 1;
    return;
  }
  if (*nbytes < 0 || *nbytes > INT32_MAX - 8) {
    *ierr = 2;
    return;
  }
  std::size_t n = static_cast<std::size_t>(*nbytes);
  std::vector<unsigned char> rec(n + 8);
  put_le32(rec.data(), static_cast<std::uint32_t>(n));
  if (n > 0) std::memcpy(rec.data() + 4, data, n);
  put_le32(rec.data() + 4 + n, static_cast<std::uint32_t>(n));
  *ierr = unit_write_bytes(*unit, rec.data(), rec.size()) ? 0 : 1;
}

void KRXIO_UREAD(const hint* unit, void* data, const hint* cap, hint* nbytes, hint* ierr) {
  *nbytes = 0;
  if (should_fail("KRXIO_UREAD")) {
    *ierr = 1;
    return;
  }
  if (*cap < 0) {
    *ierr = 2;
    return;
  }
  unsigned char m[4];
  std::size_t k = unit_read_bytes(*unit, m, 4);
  if (unit_read_error(*unit)) {
    *ierr = 1;
    return;
  }
  if (k == 0) {
    *ierr = -1;  // clean end of file
    return;
  }
  if (k < 4) {
    *ierr = 3;  // file ends inside a length marker
    return;
  }
  std::uint32_t len = get_le32(m);
  if (len > INT32_MAX) {  // continued (split) records are not written here
    *ierr = 4;
    return;
  }
  std::size_t want = len, room = static_cast<std::size_t>(*cap);
  std::size_t keep = want < room ? want : room;
  std::size_t got = keep > 0 ? unit_read_bytes(*unit, data, keep) : 0;
  *nbytes = static_cast<hint>(got);
  if (unit_read_error(*unit)) {
    *ierr = 1;
    return;
  }
  if (got < keep) {
    *ierr = 3;  // short record
    return;
  }
  // What does not fit is skipped so that the trailing marker is checked.
  std::size_t rest = want - keep;
  unsigned char scratch[4096];
  while (rest > 0) {
    std::size_t step = rest < sizeof scratch ? rest : sizeof scratch;
    std::size_t r = unit_read_bytes(*unit, scratch, step);
    if (unit_read_error(*unit)) {
      *ierr = 1;
      return;
    }
    if (r < step) {
      *ierr = 3;
      return;
    }
    rest -= step;
  }
  unsigned char t[4];
  k = unit_read_bytes(*unit, t, 4);
  if (unit_read_error(*unit)) {
    *ierr = 1;
    return;
  }
  if (k < 4) {
    *ierr = 3;
    return;
  }
  if (get_le32(t) != len) {
    *ierr = 4;  // markers disagree
    return;
  }
  *ierr = want > room ? 5 : 0;  // longer than the capacity
}

void KRXIO_CLOSE(const hint* unit, const char* status, hint* ierr, hlen lstatus) {
  int rc = close_with_status(*unit, std::string_view(status, lstatus));
  *ierr = (should_fail("KRXIO_CLOSE") || rc != 0) ? (rc != 0 ? rc : 1) : 0;
}

}  // extern "C"

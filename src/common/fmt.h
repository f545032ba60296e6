// Fortran-style formatted output into a fixed line buffer.
//
// Edit descriptors in the Fortran sense: Iw, Iw.m, Fw.d, Ew.d, 1PEw.d,
// Gw.d, Aw, Tn, nX, and list-directed items, each written exactly as
// gfortran writes it.  A value that does not fit its width is written as w
// asterisks.  Rounding is to nearest on the exact binary value.  Nothing is
// written past the buffer: text that would overflow is cut.
//
// List-directed items: the first item of a line is preceded by one blank,
// every later one by a separator blank, except a character item that
// follows a character item.  Integers take 20 columns, reals 25 (17
// significant digits, fixed form for 0.1 <= |x| < 1e17 followed by 5
// blanks, else d.ddddE+xxx).
#pragma once

#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

class FLine {
 public:
  static constexpr flen kCap = 512;
  FLine() = default;
  explicit FLine(std::string_view s) { a(s); }

  FLine& a(std::string_view s);                // A (text as it is)
  FLine& aw(std::string_view s, int w);        // s as a CHARACTER(w) item under A: first w characters,
                                               // right-padded with blanks
  FLine& ar(std::string_view s, int w);        // Aw of text s: shorter text gets leading blanks, longer is cut
  FLine& i(fint v, int w);                     // Iw
  FLine& iw0(fint v, int w, int m);            // Iw.m (at least m digits)
  FLine& f(double v, int w, int d);            // Fw.d
  FLine& e(double v, int w, int d);            // Ew.d  (0.ddddE+xx)
  FLine& pe(double v, int w, int d);           // 1PEw.d (d.ddddE+xx)
  FLine& g(double v, int w, int d);            // Gw.d
  FLine& t(int col);                           // Tn: next character goes to column col (back overwrites)
  FLine& x(int n);                             // nX: move n columns right; skipped columns are
                                               // blank when something follows (none at line end)
  FLine& ld(fint v);                           // list-directed integer
  FLine& ld(int v) { return ld(static_cast<fint>(v)); }
  FLine& ld(double v);                         // list-directed real
  FLine& ld(std::string_view s);               // list-directed character item

  std::string_view view() const { return {buf_, len_}; }
  flen size() const { return len_; }
  int col() const { return static_cast<int>(pos_) + 1; }  // column of the next character
  void clear() { len_ = pos_ = 0; ld_ = 0; }

 private:
  void put(std::string_view s);
  void ld_sep(bool character);
  char buf_[kCap] = {};
  flen len_ = 0;  // characters in use (the line's length)
  flen pos_ = 0;  // position of the next character (Tn can move it back)
  int ld_ = 0;    // last list-directed item: 0 none, 1 character, 2 number
};

// Helpers that format one item into a small buffer (no leading separator).
// They return the text; the storage is the caller's `out`.
std::string_view fmt_i(char* out, flen cap, fint v, int w);
std::string_view fmt_f(char* out, flen cap, double v, int w, int d);
std::string_view fmt_e(char* out, flen cap, double v, int w, int d, int scale);
std::string_view fmt_iw(char* out, flen cap, fint v, int w, int m);  // Iw.m; m < 0: Iw
std::string_view fmt_g(char* out, flen cap, double v, int w, int d);
// List-directed integer (20 columns) and real (25 columns), no separator.
std::string_view fmt_ld(char* out, flen cap, fint v);
std::string_view fmt_ld(char* out, flen cap, double v);

}  // namespace kinrx

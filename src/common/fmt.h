// Fortran-style formatted output into a fixed line buffer.
//
// Edit descriptors in the Fortran sense: Iw, Fw.d, Ew.d, 1PEw.d, Aw, Tn,
// nX, and list-directed items (each preceded by the separator blank that
// list-directed output writes).  A value that does not fit its width is
// written as w asterisks.  Nothing is written past the buffer: text that
// would overflow is cut.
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
  FLine& aw(std::string_view s, int w);        // Aw: first w characters, right-padded; longer cut
  FLine& i(fint v, int w);                     // Iw
  FLine& iw0(fint v, int w, int m);            // Iw.m (at least m digits)
  FLine& f(double v, int w, int d);            // Fw.d
  FLine& e(double v, int w, int d);            // Ew.d  (0.ddddE+xx)
  FLine& pe(double v, int w, int d);           // 1PEw.d (d.ddddE+xx)
  FLine& g(double v, int w, int d);            // Gw.d
  FLine& t(int col);                           // Tn: next character goes to column col
  FLine& x(int n);                             // nX: n blanks
  FLine& ld(fint v);                           // list-directed integer
  FLine& ld(double v);                         // list-directed real
  FLine& ld(std::string_view s);               // list-directed character item

  std::string_view view() const { return {buf_, len_}; }
  flen size() const { return len_; }
  int col() const { return static_cast<int>(pos_) + 1; }  // column of the next character
  void clear() { len_ = pos_ = 0; }

 private:
  void put(std::string_view s);
  char buf_[kCap] = {};
  flen len_ = 0;  // characters in use (the line's length)
  flen pos_ = 0;  // position of the next character (Tn can move it back)
};

// Helpers that format one item into a small buffer (no leading separator).
// They return the text; the storage is the caller's `out`.
std::string_view fmt_i(char* out, flen cap, fint v, int w);
std::string_view fmt_f(char* out, flen cap, double v, int w, int d);
std::string_view fmt_e(char* out, flen cap, double v, int w, int d, int scale);

}  // namespace kinrx

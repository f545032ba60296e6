// Reaction lines and product-group lines (see rxnline.h).
#include "config/rxnline.h"

#include <cstring>
#include <string_view>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/fstr.h"
#include "common/msgbox.h"

namespace kinrx {

namespace {

constexpr int kCols = RXN_LINE_COLS;
// Longest name a term shows: the names of the summaries are 32 characters.
constexpr fint kMaxName = 32;

// An 80-column line buffer, blank when cleared.  A placement that would
// reach past column 80 is cut there.
struct Buf {
  char c[kCols];
  Buf() { clear(); }
  void clear() { std::memset(c, ' ', sizeof c); }
  void put(int col, std::string_view s) {
    for (flen i = 0; i < s.size(); ++i) {
      const long k = static_cast<long>(col) - 1 + static_cast<long>(i);
      if (k >= 0 && k < kCols) c[k] = s[i];
    }
  }
  std::string_view upto(int n) const {
    if (n < 0) n = 0;
    if (n > kCols) n = kCols;
    return {c, static_cast<flen>(n)};
  }
};

// Writes lead blanks and then text as one line on lu.
void emit(fint lu, int lead, std::string_view text) {
  char out[kCols + 40];
  const flen nl = lead > 0 ? static_cast<flen>(lead) : 0;
  std::memset(out, ' ', nl);
  const flen room = sizeof out - nl;
  const flen n = text.size() < room ? text.size() : room;
  std::memcpy(out + nl, text.data(), n);
  put_line(lu, {out, nl + n});
}

// The name of component c trimmed to its stated length (at most the
// element length and 32 characters); blank when c is outside the lists.
std::string_view comp_name(const NameView& nm, fint c) {
  if (!nm.names.in(c) || nm.names.len == 0) return {};
  const char* p = nm.names(c);
  fint len = nm.len.in(c) ? nm.len(c) : static_cast<fint>(flen_trim(p, nm.names.len));
  const fint cap = static_cast<fint>(nm.names.len) < kMaxName ? static_cast<fint>(nm.names.len) : kMaxName;
  if (len < 0) len = 0;
  if (len > cap) len = cap;
  return {p, static_cast<flen>(len)};
}

fint rec_word(const Vec<fint>& rec, fint w) { return rec.in(w) ? rec(w) : 0; }

// The entries first..last of a store's list, cut to what both the index
// and the coefficient lists hold.
struct Range {
  fint first = 1, last = 0;
};
Range entries(const Vec<fint>& ptr, fint irxn, const Vec<fint>& idx, const Vec<freal>& coef) {
  Range r;
  if (!ptr.in(irxn) || !ptr.in(irxn + 1)) return r;
  r.first = ptr(irxn);
  r.last = ptr(irxn + 1) - 1;
  if (r.first < idx.lo) r.first = idx.lo;
  if (r.first < coef.lo) r.first = coef.lo;
  if (r.last > idx.hi()) r.last = idx.hi();
  if (r.last > coef.hi()) r.last = coef.hi();
  return r;
}

enum class Kind { NonInteger, Extended, Other };

// One term of a reaction line: its text pieces and the wrap test.
struct Term {
  char coef[16];
  std::string_view ctext;  // coefficient with its "*", or empty
  std::string_view name;
  std::string_view sep;
  int wrap_at = 0;         // wrap when pos + LEN + W >= wrap_at
  int w = 0;               // W of the wrap test
};

// "1.500*", "12.500*": the coefficient with 3 decimals in 5 or 6 columns.
std::string_view decimal_coef(char* out, double v) {
  const int w = v < 10.0 ? 5 : 6;
  std::string_view s = fmt_f(out, 12, v, w, 3);
  out[s.size()] = '*';
  return {out, s.size() + 1};
}

Term make_term(Kind kind, bool product, double v, std::string_view name) {
  Term t;
  t.name = name;
  switch (kind) {
    case Kind::NonInteger:
      t.ctext = decimal_coef(t.coef, v);
      t.sep = " + ";
      t.wrap_at = 69;
      break;
    case Kind::Extended:
      t.ctext = "x*";
      t.sep = " , ";
      t.wrap_at = 73;
      break;
    case Kind::Other: {
      t.sep = " + ";
      t.wrap_at = 75;
      const bool whole = v == static_cast<double>(fint_trunc(v));
      if (v == 1.0) {
        t.w = 0;
      } else if (!product || whole) {
        // Reactant coefficients are shown truncated to an integer.
        const int w = v < 10.0 ? 1 : 2;
        std::string_view s = fmt_i(t.coef, 12, fint_trunc(v), w);
        t.coef[s.size()] = '*';
        t.ctext = {t.coef, s.size() + 1};
        t.w = w + 1;
      } else {
        t.ctext = decimal_coef(t.coef, v);
        t.w = static_cast<int>(t.ctext.size());
      }
      break;
    }
  }
  return t;
}

}  // namespace

void RXNLINE(fint irxn, const RxnStoreView& s, const NameView& nm, const Vec<fint>& rec, fint lu) {
  const Kind kind = rec_word(rec, 2) == 201 ? Kind::NonInteger
                    : rec_word(rec, 1) == 2 ? Kind::Extended
                                            : Kind::Other;
  const bool reversible = kind != Kind::Extended && rec_word(rec, 5) != 0;

  Buf line;
  char num[16];
  const int nw = irxn < 10 ? 1 : irxn < 100 ? 2 : irxn < 1000 ? 3 : 4;
  line.put(1, fmt_i(num, sizeof num, irxn, nw));
  int pos = nw + 1;
  line.put(pos, " .. ");
  pos += 4;

  auto write_terms = [&](const Vec<fint>& ptr, const Vec<fint>& idx, const Vec<freal>& coef, bool product) {
    const Range r = entries(ptr, irxn, idx, coef);
    for (fint k = r.first; k <= r.last; ++k) {
      const Term t = make_term(kind, product, coef(k), comp_name(nm, idx(k)));
      const int len = static_cast<int>(t.name.size());
      if (pos + len + t.w >= t.wrap_at) {
        emit(lu, 4, line.upto(pos));
        line.clear();
        pos = 5;
      }
      line.put(pos, t.ctext);
      pos += static_cast<int>(t.ctext.size());
      line.put(pos, t.name);
      pos += len;
      line.put(pos, t.sep);
      pos += static_cast<int>(t.sep.size());
      if (pos > kCols + 1) pos = kCols + 1;
    }
  };

  write_terms(s.rptr, s.ridx, s.rcoef, false);
  // The arrow replaces the separator after the last reactant.
  if (reversible) {
    line.put(pos - 3, " <=> ");
    pos += 2;
  } else {
    line.put(pos - 3, " => ");
    pos += 1;
  }
  if (pos > kCols + 1) pos = kCols + 1;
  write_terms(s.pptr, s.pidx, s.pcoef, true);
  // The last line drops the separator after the last product.
  emit(lu, 4, line.upto(pos - 3));
}

void PGRPSUM(fint irxn, fint iext, fint igrp, const Vec<fint>& pptr, const Vec<fint>& pidx, fint igp,
             const GroupView& g, const NameView& nm, bool lfrac, const Vec<freal>& gfrac, fint lu) {
  if (igrp == 0) {
    put_line(lu, {});
    emit(lu, 6, "Product Group Summary");
    put_line(lu, {});
  }
  const fint ngroups = g.extngr.in(iext) ? g.extngr(iext) : 0;
  if (ngroups < 1) return;
  if (!pptr.in(irxn) || !pptr.in(irxn + 1)) return;
  fint klast = pptr(irxn + 1) - 1;
  if (klast > pidx.hi()) klast = pidx.hi();

  const fint g1 = igrp > 0 ? igrp : 1;
  const fint g2 = igrp > 0 ? igrp : ngroups;
  for (fint grp = g1; grp <= g2; ++grp) {
    // The line's head: the group number and, when asked, its fraction.
    FLine head;
    head.t(8).i(grp, 3);
    if (lfrac) {
      head.a(" .. ").f(gfrac.in(grp) ? gfrac(grp) : 0.0, 6, 4).a("*( ");
    } else {
      head.a(" .. ( ");
    }
    const int hw = static_cast<int>(head.size());
    bool first_line = true;
    Buf text;
    int pos = 1;
    auto flush = [&](std::string_view body, bool last) {
      FLine l;
      if (first_line) l.a(head.view()); else l.x(hw);
      l.a(body);
      if (last) l.a(")");
      put_line(lu, l.view());
      first_line = false;
    };
    for (fint k = pptr(irxn); k <= klast; ++k) {
      if (k < pidx.lo) continue;
      const fint p = igp + (k - pptr(irxn));
      if (!g.exgptr.in(p) || !g.exgptr.in(p + 1)) continue;
      for (fint m = g.exgptr(p); m <= g.exgptr(p + 1) - 1; ++m) {
        if (!g.exgidx.in(m) || !g.exgmul.in(m) || g.exgidx(m) != grp) continue;
        const double mul = g.exgmul(m);
        char cbuf[16];
        std::string_view ctext;
        if (mul != 1.0) {
          std::string_view s = fmt_f(cbuf, 12, mul, mul < 10.0 ? 4 : 5, 2);
          cbuf[s.size()] = '*';
          ctext = {cbuf, s.size() + 1};
        }
        const std::string_view name = comp_name(nm, pidx(k));
        const int width = static_cast<int>(ctext.size() + name.size()) + 3;
        // A term that does not fit the buffer goes on a continuation line;
        // the broken line keeps its "+".
        if (pos > 1 && pos + width - 1 > kCols) {
          flush(text.upto(pos - 2), false);
          text.clear();
          pos = 1;
        }
        text.put(pos, ctext);
        pos += static_cast<int>(ctext.size());
        text.put(pos, name);
        pos += static_cast<int>(name.size());
        text.put(pos, " + ");
        pos += 3;
        if (pos > kCols + 1) pos = kCols + 1;
      }
    }
    flush(text.upto(pos - 3), true);
  }
}

}  // namespace kinrx

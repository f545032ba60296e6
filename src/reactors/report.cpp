// Text that the reactor reports share (see report.h).
#include "reactors/report.h"

#include <algorithm>
#include <cstring>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "config/rxnline.h"
#include "host/host.h"

namespace kinrx {

// Builds the text blocks shared by the reactor reports and writes them line by line to unit lu.
// The summary is a heading followed by one line per component, whose percentages rpt_percent
// derives. The extended-reaction section composes each equation in a column buffer, then hands
// EXTG reactions to PGRPSUM with positions that run on from one such reaction to the next.
void rpt_abbreviations(fint n, const fint* comp_id, StrArr abbr, Vec<fint> len, fint* nerr) {
  n = std::min({n, abbr.n, len.n});
  if (n < 1) return;
  const hint count = n;
  hint ierr = 0;
  QVM_COMPABBR(&count, comp_id, abbr(1), &ierr, abbr.len);
  // The host's code itself is added, so a code of 3 raises *nerr by 3; the lengths are still
  // measured afterwards.
  if (nerr != nullptr && ierr != 0) *nerr += ierr;
  for (fint j = 1; j <= n; ++j) len(j) = QVM_STRLEN(abbr(j), abbr.len);
}

void rpt_summary_head(fint lu) {
  put_line(lu, {});
  put_line(lu, {});
  put_line(lu, FLine().t(3).a("S U M M A R Y").view());
  put_line(lu, FLine().t(3).a("- - - - - - -").view());
  put_line(lu, {});
  put_line(lu, FLine().t(34).a("FEED").t(55).a("PRODUCT").view());
  const std::string_view dashes = "----------------";
  put_line(lu, FLine().t(28).a(dashes).t(51).a(dashes).view());
  put_line(lu, FLine().t(3).a("Component").t(30).a("Wt %").t(38).a("Mole %").t(53).a("Wt %").t(61).a("Mole %").view());
  const std::string_view d21 = "---------------------", d7 = "-------";
  put_line(lu, FLine().t(3).a(d21).t(28).a(d7).t(37).a(d7).t(51).a(d7).t(60).a(d7).view());
}

Percent rpt_percent(freal x, freal mw, freal m, bool filter) {
  Percent p;
  p.mole = 100.0 * x;
  // Zeroing comes before the weight percent, so both become 0; negative values fall under the
  // limit too.
  if (filter && p.mole < 1e-25) p.mole = 0.0;
  // For x = 0.25, mw = 40 and m = 20 the mole percent is 25 and the weight percent 50.
  p.wt = m != 0.0 ? p.mole * mw / m : 0.0;
  return p;
}

void rpt_summary_line(fint lu, std::string_view abbr32, Percent feed, Percent product) {
  FLine l;
  l.t(3).aw(abbr32, 32).t(27).f(feed.wt, 7, 2).t(36).f(feed.mole, 7, 2).t(50).f(product.wt, 7, 2).t(59).f(product.mole, 7, 2);
  put_line(lu, l.view());
}

namespace {

constexpr int kMaxCols = 128;

// The extended-reaction line buffer: blank when cleared; a placement is
// cut at the buffer's columns.
struct EqBuf {
  char c[kMaxCols];
  int cols;
  // Clamping to 1..kMaxCols keeps put and emit inside c, whatever width the caller asks for.
  explicit EqBuf(int n) : cols(std::clamp(n, 1, kMaxCols)) { clear(); }
  void clear() { std::memset(c, ' ', sizeof c); }
  void put(int col, std::string_view s) {
    for (flen i = 0; i < s.size(); ++i) {
      const long k = static_cast<long>(col) - 1 + static_cast<long>(i);
      if (k >= 0 && k < cols) c[k] = s[i];
    }
  }
  // The first n columns, from column 5 of a line.
  void emit(fint lu, int n) const {
    n = std::clamp(n, 0, cols);
    FLine l;
    l.t(5).a(std::string_view(c, static_cast<flen>(n)));
    put_line(lu, l.view());
  }
};

}  // namespace

void rpt_extended_reactions(const ExtRxnReport& r) {
  put_line(r.lu, {});
  put_line(r.lu, FLine().t(2).a("E X T E N D E D   R E A C T I O N S ").view());
  put_line(r.lu, {});
  EqBuf buf(r.cols);
  fint gprod = 1, goff = 1;  // the running product entry and group offset of the EXTG reactions
  auto coef_of = [&](freal num) {
    // The negated test also turns a NaN into 0 before the cast. Fractions truncate: with n = 5,
    // 5.9 still selects variable 5.
    if (!(num >= 1.0 && num < static_cast<freal>(r.coef.n) + 1.0)) return 0.0;
    return r.coef(static_cast<fint>(num));
  };
  auto abbr_of = [&](fint j, fint& len) {
    len = r.abbrlen.in(j) ? std::clamp<fint>(r.abbrlen(j), 0, static_cast<fint>(r.abbr.len)) : 0;
    if (!r.abbr.in(j) || r.abbr.len == 0) return std::string_view(" ");
    return std::string_view(r.abbr(j), static_cast<flen>(std::max<fint>(len, 1)));
  };
  for (fint k = 1; k <= r.next && r.extrxn.in(k); ++k) {
    const fint rx = r.extrxn(k);
    // Entries of rx run from ptr(rx) to ptr(rx + 1) - 1, so both pointers must exist.
    if (!r.intrptr.in(rx) || !r.intrptr.in(rx + 1) || !r.intpptr.in(rx) || !r.intpptr.in(rx + 1)) continue;
    const bool extg = r.rxnrec.in_col(rx) && r.rxnrec(2, rx) == 601;
    buf.clear();
    int col = 1;
    put_line(r.lu, {});
    put_line(r.lu, FLine().t(2).a("Extended Reaction # ").i(k, 4).a(" Reaction # ").i(rx, 4).view());
    auto term = [&](freal coef, fint j, int advance) {
      fint len = 0;
      const std::string_view name = abbr_of(j, len);
      // With the default width 6, a term's " + " ends at col + len + 9, so the limit 71 just fills
      // the 80-column buffer.
      if (col + len > 71) {
        buf.emit(r.lu, col);
        buf.clear();
        col = 5;
      }
      char cb[32];
      buf.put(col, fmt_f(cb, sizeof cb, coef, r.coef_width, 2));
      int c = col + r.coef_width;
      buf.put(c, "*");
      buf.put(c + 1, name);
      buf.put(c + 1 + static_cast<int>(name.size()), " + ");
      col += advance + static_cast<int>(len);
    };
    for (fint m = r.intrptr(rx); m < r.intrptr(rx + 1); ++m) {
      if (!r.intridx.in(m)) break;
      term(extg ? 1.0 : (r.intrcoef.in(m) ? coef_of(r.intrcoef(m)) : 0.0), r.intridx(m), 10);
    }
    // The arrow replaces the last reactant's " + "; without reactants it
    // starts the line, and the products follow it.
    const int arrow = std::max(col - 3, 1);
    // One reactant with a 3-character name moves col from 1 to 14; the arrow then covers 11..14
    // and products start at 15.
    buf.put(arrow, " => ");
    col = arrow + 4;
    for (fint m = r.intpptr(rx); m < r.intpptr(rx + 1); ++m) {
      if (!r.intpidx.in(m)) break;
      term(r.intpcoef.in(m) ? coef_of(r.intpcoef(m)) : 0.0, r.intpidx(m), 9);
    }
    // Product terms advance one column less, so col - 3 is the last name's final column and the
    // trailing " + " is dropped.
    buf.emit(r.lu, col - 3);
    if (extg) {
      const fint ngr = r.extngr.in(k) ? std::max<fint>(r.extngr(k), 0) : 0;
      // Only groups still inside the block are passed: with hi 10, goff 9 and ngr 4, have is 2.
      const fint have = r.groups.in(goff) ? std::min(ngr, r.groups.hi() - goff + 1) : 0;
      const Vec<freal> gfrac(const_cast<freal*>(have > 0 ? r.groups.at(goff) : nullptr), have);
      GroupView gv{r.exgptr, r.exgidx, r.exgmul, r.extngr};
      NameView nv{r.abbr, r.abbrlen};
      PGRPSUM(rx, k, 0, r.intpptr, r.intpidx, gprod, gv, nv, true, gfrac, r.lu);
      // Both positions move by the reaction's full counts, even when fewer groups were available,
      // so the next EXTG reaction finds its own entries.
      gprod += r.intpptr(rx + 1) - r.intpptr(rx);
      goff += ngr;
    }
  }
}

}  // namespace kinrx

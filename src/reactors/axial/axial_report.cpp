// The axial report of the tube and the trickle bed (see axial_report.h).
#include "reactors/axial/axial_report.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "config/rxnline.h"
#include "frame/colloc.h"
#include "host/host.h"
#include "host/host_report.h"

namespace kinrx {

namespace {

// Prints the report of a reactor from the solution vector to the host's report unit. write()
// drives it: it first sets the unit, the component count and the abbreviation lists, which the
// other steps read, then prints the summary and, at the higher report level, the profile pages. A
// profile page builds its columns with column(), which ties a heading to a position in the point
// vector, and table() then evaluates those positions along the length. The layout supplies block
// numbers and may supply its own sections in place of the stock condition pages.
constexpr std::string_view kVersion = "9.4";
constexpr flen kLabel = 20;
constexpr int kMaxCols = AXIAL_REPORT_MAX_COLS;
using Column = AxialReportColumn;

// Text centred by the host in `width` columns of a 20-character field.
void centre(char* out, std::string_view text, fint width) {
  char src[kLabel];
  fassign(src, kLabel, text);
  QVM_STRCENT(out, src, &width, kLabel, kLabel);
}

// Holds references to the layout, arguments and lists, so these must outlive it. It is also the
// set of steps handed to a family's own sections. lu and n stay 0 until write() sets them.
struct Report final : AxialReportSteps {
  const AxialReportLayout& lay;
  const RxrArgs& a;
  const RxrReport& r;
  fint lu = 0;
  fint n = 0;  // components shown (at most the lent lists' 200)

  Report(const AxialReportLayout& l, const RxrArgs& args, const RxrReport& rep) : lay(l), a(args), r(rep) {}

  void line(std::string_view s) const override { put_line(lu, s); }
  void blank() const override { line({}); }
  // Position within the point vector, that is after the NGLB leading words: a block starting at 15
  // with NGLB 10 gives 15 - 10 + 2 - 1 = 6 for word 2. table() passes X + NGLB to match.
  fint pos(fint k, fint w = 1) const override { return a.VIDXTAB[k - 1] - a.NGLB + w - 1; }
  freal glob(fint k, fint w = 1) const { return a.X[a.VIDXTAB[k - 1] + w - 2]; }
  std::string_view abbr(fint i) const override { return {r.ABBRLST + (i - 1) * LEN_COMPNAME, LEN_COMPNAME}; }
  // Refills the lent SORTLST from the report flags; list_item() and the composition bands read
  // what the last call left there.
  fint report_list() const override {
    fint ns = 0;
    for (fint i = 1; i <= n; ++i)
      if (a.RPTFLAG[i - 1] == 1) r.SORTLST[ns++] = i;
    return ns;
  }
  fint list_item(fint k) const override { return r.SORTLST[k - 1]; }

  // The host's label of the class of a reference unit.
  void unit_label(char* out, std::string_view ref) const override {
    // The host gets the trimmed length of the name. out receives exactly 20 characters without a
    // terminator, so callers wrap it with its length.
    char name[kLabel], lab[kLabel];
    fassign(name, kLabel, ref);
    fint idx = 0;
    QVM_EUCDEF(name, lab, &idx, a.NERR, static_cast<hlen>(ftrim(name, kLabel).size()), kLabel);
    std::memcpy(out, lab, kLabel);
  }
  void flux_label(char* out) const {
    char lab[kLabel];
    unit_label(lab, "kcal/h");
    char text[kLabel + 8];
    const flen k = flen_trim(lab, kLabel);
    // The buffer has 8 spare characters, so a full label of 20 still takes the 5 of "/AREA"; the
    // result is then cut to 20.
    std::memcpy(text, lab, k);
    std::memcpy(text + k, "/AREA", 5);
    fassign(out, kLabel, std::string_view(text, std::min<flen>(k + 5, kLabel)));
  }
  // A column: label and unit label centred in 10 (the first) or 12.
  Column column(int index, std::string_view label, std::string_view unit, fint p, fint width = 0) const override {
    Column c;
    // width changes the label alone; the unit keeps the table's 10 or 12. index matters only as 0
    // or not, which is why later columns can all pass 1.
    const fint w = width > 0 ? width : index == 0 ? 10 : 12;
    centre(c.label, label, w);
    centre(c.unit, unit, index == 0 ? 10 : 12);
    c.pos = p;
    return c;
  }

  void title() const {
    FLine l;
    l.a("Kinetic Model - Version ").a(kVersion).a(" : ").a({a.MODTTL, 32});
    blank();
    line(l.view());
  }
  void page_header() const {
    FLine l1, l2;
    const flen nd = std::max<flen>(flen_trim(a.MODDESC, a.LMODDESC), a.LMODDESC > 0 ? 1 : 0);
    l1.a("Description: ").a({a.MODDESC, nd});
    l2.a("Mechanism Data Set = ").a(ftrim(a.MECHID, a.LMECHID));
    line(l1.view());
    line(l2.view());
  }
  void new_page() const { QVM_PAGE(&lu); }
  // A spaced heading: empty line, the title at column 3, its underline,
  // an empty line.
  void section(std::string_view title, std::initializer_list<int> runs,
               std::initializer_list<int> gaps) const override {
    blank();
    blank();
    new_page();
    page_header();
    heading(title, runs, gaps);
  }
  void heading(std::string_view title, std::initializer_list<int> runs, std::initializer_list<int> gaps) const {
    blank();
    line(FLine().t(3).a(title).view());
    FLine u;
    u.t(3);
    auto g = gaps.begin();
    // A run prints one "- " per letter and a gap adds blanks between words: runs 9 and 8 with gap
    // 3 start the second word 9 * 2 + 3 = 21 columns in, below the P of the condition title.
    for (auto k = runs.begin(); k != runs.end(); ++k) {
      for (int i = 0; i < *k; ++i) u.a("- ");
      if (g != gaps.end()) u.x(*g++);
    }
    line(u.view());
    blank();
  }

  void summary() const {
    blank();
    blank();
    line(FLine().t(3).a("S U M M A R Y").view());
    line(FLine().t(3).a("- - - - - - -").view());
    blank();
    line(FLine().t(34).a("FEED").t(55).a("PRODUCT").view());
    line(FLine().t(28).a("----------------").t(51).a("----------------").view());
    line(FLine().t(3).a("Component").t(30).a("Wt %").t(38).a("Mole %").t(53).a("Wt %").t(61).a("Mole %").view());
    line(FLine().t(3).a("---------------------").t(28).a("-------").t(37).a("-------").t(51).a("-------").t(60)
             .a("-------").view());
    const freal m1 = glob(3), m2 = glob(7);
    const bool filter = a.CFGOPT[20] == 1;
    for (fint i = 1; i <= n; ++i) {
      // The cut to 0 comes before the weight percent, so both figures of a component go to 0
      // together. It also takes negative values.
      freal x = 100.0 * glob(2, i), y = 100.0 * glob(6, i);
      if (filter && x < 1e-25) x = 0.0;
      if (filter && y < 1e-25) y = 0.0;
      // Weight percent: 100 x M_i / M of the stream, 0 without a mean.
      const freal mw = a.MWCOMP[i - 1];
      const freal wx = m1 != 0.0 ? mw * x / m1 : 0.0, wy = m2 != 0.0 ? mw * y / m2 : 0.0;
      FLine l;
      l.t(3).aw(abbr(i), static_cast<int>(LEN_COMPNAME)).t(27).f(wx, 7, 2).t(36).f(x, 7, 2).t(50).f(wy, 7, 2).t(59)
          .f(y, 7, 2);
      line(l.view());
    }
  }

  // Labels, dashes, units, dashes, then the values at every position.
  void table(const Column* c, int nc) const override {
    FLine lab, dash, unit;
    for (int k = 0; k < nc; ++k) {
      const int w = k == 0 ? 10 : 12;
      lab.aw({c[k].label, kLabel}, w).a("  ");
      unit.aw({c[k].unit, kLabel}, w).a("  ");
      dash.a(k == 0 ? "----------  " : "------------  ");
    }
    line(lab.view());
    line(dash.view());
    line(unit.view());
    line(dash.view());
    // At least one interval, which also keeps dz from dividing by 0. Length 12 in 4 intervals
    // prints 5 rows: 0, 3, 6, 9 and 12.
    const fint nint = a.CFGOPT[8] >= 1 ? a.CFGOPT[8] : 1;
    const freal dz = r.RLEN / static_cast<freal>(nint);
    fint idx[kMaxCols];
    freal v[kMaxCols];
    for (int k = 0; k < nc; ++k) idx[k] = c[k].pos;
    static constexpr int tube_at[kMaxCols] = {1, 14, 28, 42, 56, 69, 83};
    const int* at = lay.value_cols != nullptr ? lay.value_cols : tube_at;
    for (fint p = 0; p <= nint; ++p) {
      // The last row takes the length itself, as p * dz can round to just past the end.
      const freal z = p == nint ? r.RLEN : static_cast<freal>(p) * dz;
      DUINTP(nc, idx, z, v, a.NVPT, a.X + a.NGLB, a.DUTAB, a.DUWRK);
      FLine l;
      for (int k = 0; k < nc; ++k) {
        l.t(at[k]);
        if (k == 0) l.pe(v[k], 9, 2);
        else l.pe(v[k], 10, 3);
      }
      line(l.view());
    }
  }

  void conditions() const {
    blank();
    blank();
    new_page();
    page_header();
    heading("C O N D I T I O N    P R O F I L E S", {9, 8}, {3});
    char m[kLabel], k[kLabel], kpa[kLabel], q[kLabel], qa[kLabel];
    unit_label(m, "M");
    unit_label(k, "K");
    unit_label(kpa, "KPA");
    flux_label(qa);
    unit_label(q, "kcal/h");
    Column c[kMaxCols];
    int nc = 0;
    c[nc++] = column(0, "LENGTH", {m, kLabel}, pos(lay.length));
    c[nc++] = column(1, "TEMPERATURE", {k, kLabel}, pos(lay.stream, 2));
    c[nc++] = column(1, "PRESSURE", {kpa, kLabel}, pos(lay.stream, 3));
    // Block number 0 means no such column; nc closes the gap, so the flux and the load move one
    // column to the left.
    if (lay.vapfrac != 0) c[nc++] = column(1, "VAP FRAC", "-", pos(lay.vapfrac));
    c[nc++] = column(1, "HEAT FLUX", {qa, kLabel}, pos(lay.flux));
    c[nc++] = column(1, "HEAT LOAD", {q, kLabel}, pos(lay.load));
    table(c, nc);
  }

  void radiant() const {
    char m[kLabel], k[kLabel], qa[kLabel];
    unit_label(m, "M");
    unit_label(k, "K");
    flux_label(qa);
    const std::string_view M{m, kLabel}, K{k, kLabel}, QA{qa, kLabel};
    blank();
    blank();
    new_page();
    page_header();
    heading("R A D I A N T   H E A T   T R A N S F E R   P R O F I L E S", {7, 4, 7, 8}, {2, 2, 2});
    const Column c1[6] = {column(0, "LENGTH", M, pos(lay.length)),
                          column(1, lay.front, K, pos(lay.radiant, 5), lay.front_width),
                          column(1, lay.gas, K, pos(lay.radiant, 1)),
                          column(1, "RADIANT FLUX", QA, pos(lay.radiant, 8)),
                          column(1, "CONVECT FLUX", QA, pos(lay.radiant, 9)),
                          column(1, "TOTAL FLUX", QA, pos(lay.flux))};
    table(c1, 6);
    blank();
    blank();
    new_page();
    page_header();
    heading("T E M P E R A T U R E   P R O F I L E S", {11, 8}, {2});
    const Column c2[6] = {column(0, "LENGTH", M, pos(lay.length)),
                          column(1, "FLUE GAS", K, pos(lay.radiant, 1)),
                          column(1, "OUTSIDE WALL", K, pos(lay.radiant, 11)),
                          column(1, "INSIDE WALL", K, pos(lay.radiant, 12)),
                          column(1, "INSIDE COKE", K, pos(lay.radiant, 13)),
                          column(1, "REACTION GAS", K, pos(lay.stream, 2))};
    table(c2, 6);
  }

  void compositions() const {
    fint basis = a.CFGOPT[19];
    // CFGOPT[25] overrides the basis of CFGOPT[19] when it holds one of these codes. The negative
    // values are local marks: -1 reaches the default branch below and prints molar flow, -2 has
    // its own case.
    switch (a.CFGOPT[25]) {
      case 261: basis = 201; break;
      case 263: basis = 203; break;
      case 262: basis = -1; break;
      case 264: basis = -2; break;
      default: break;
    }
    blank();
    blank();
    new_page();
    page_header();
    heading("C O M P O S I T I O N    P R O F I L E S", {11, 8}, {3});
    std::string_view text, unit;
    // Declared outside the switch because unit may view it until the last band is printed.
    char flow[kLabel];
    switch (basis) {
      case 201: text = "WET BASIS - MOLE FRACTIONS"; unit = "MF"; break;
      case 202: text = "DRY BASIS - MOLE FRACTIONS"; unit = "MF"; break;
      case 203: text = "WET BASIS - WEIGHT FRACTIONS"; unit = "WF"; break;
      case 204: text = "DRY BASIS - WEIGHT FRACTIONS"; unit = "WF"; break;
      case -2: text = "MOLAR DENSITY"; unit = "MOLAR DENS"; break;
      default:
        // Every other basis above -2 is a molar flow; below it none is
        // defined and the profiles print without a basis.
        if (basis > -2) {
          text = "MOLAR FLOW";
          unit_label(flow, "KMOL/H");
          unit = {flow, kLabel};
        }
        break;
    }
    if (!text.empty()) {
      line(FLine().t(3).a(text).view());
      blank();
    }
    char m[kLabel];
    unit_label(m, "M");
    // The selected components (report flag 1), in bands of five.
    const fint ns = report_list();
    // 12 components give 11 / 5 + 1 = 3 bands. None gives -1 / 5 + 1 = 1, since integer division
    // rounds toward 0, so a table with the length alone is printed.
    const fint bands = (ns - 1) / 5 + 1;
    for (fint band = 0; band < bands; ++band) {
      Column c[kMaxCols];
      int nc = 0;
      c[nc++] = column(0, "LENGTH", {m, kLabel}, pos(lay.length));
      for (fint k = band * 5; k < std::min(ns, band * 5 + 5); ++k) {
        const fint i = r.SORTLST[k];
        c[nc++] = column(1, ftrim(abbr(i).substr(0, kLabel)), unit, pos(lay.comp, i));
      }
      table(c, nc);
      blank();
      blank();
    }
  }

  // The equation text of extended reaction k (reaction rx), in a buffer of
  // 88 columns (terms end by column 80; " => " may reach 81 and a wrap
  // prints up to 82): terms are written from column c on.
  void extended_reaction(fint rx) const {
    constexpr int kBuf = 88;
    char buf[kBuf];
    std::memset(buf, ' ', kBuf);
    int c = 1;
    const auto flush = [&](int upto) {
      upto = std::clamp(upto, 0, kBuf);
      FLine l;
      l.t(5).a({buf, static_cast<flen>(upto)});
      line(l.view());
    };
    const auto term = [&](freal coef, fint i) {
      const fint len = r.ABBRLEN[i - 1];
      // A term takes len + 10 columns: 6 for the number, 1 for the star, 3 for " + ". Up to c +
      // len = 71 it ends by column 80; c = 60 with len 12 gives 72 and starts a new line at column
      // 5.
      if (c + len > 71) {
        flush(c);
        std::memset(buf, ' ', kBuf);
        c = 5;
      }
      FLine t;
      t.f(coef, 6, 2).a("*").a(abbr(i).substr(0, static_cast<flen>(std::max<fint>(len, 1)))).a(" + ");
      const std::string_view s = t.view();
      const int room = kBuf - (c - 1);
      std::memcpy(buf + c - 1, s.data(), std::min<flen>(s.size(), static_cast<flen>(room > 0 ? room : 0)));
      return len;
    };
    const fint* rec = a.RXNREC + 24 * (rx - 1);
    // Word t of the coefficient variables (0 for a word the block lacks).
    const auto coef = [&](freal word) {
      // The word is an index into the coefficient block kept as a real number; 1 is the block's
      // first variable.
      const fint t = static_cast<fint>(word);
      return t >= 1 && t <= a.NEXTCF ? a.X[a.VIDXTAB[lay.extcf - 1] + t - 2] : 0.0;
    };
    // term() may reset c on a wrap, and += adds to the c it leaves behind, since the right side
    // runs first. Writing c = c + term(...) would lose that order.
    for (fint j = a.INTRPTR[rx - 1]; j <= a.INTRPTR[rx] - 1; ++j)
      c += static_cast<int>(term(rec[1] == 601 ? 1.0 : coef(a.INTRCOEF[j - 1]), a.INTRIDX[j - 1])) + 10;
    // " => " over the last " + " (from column 1 when there is none).
    const int at = std::max(c - 3, 1);
    // A first term with a 4-letter name fills columns 1 to 14 and leaves c at 15: the arrow goes
    // to 12 to 15 and the products start at 16.
    std::memcpy(buf + at - 1, " => ", 4);
    c = at + 4;
    for (fint j = a.INTPPTR[rx - 1]; j <= a.INTPPTR[rx] - 1; ++j)
      c += static_cast<int>(term(coef(a.INTPCOEF[j - 1]), a.INTPIDX[j - 1])) + 9;
    // Products advance by len + 9, one less than a term's width, so after a product c - 3 is the
    // last column of its name and the closing " + " stays unprinted.
    flush(c - 3);
  }

  void extended() const {
    new_page();
    blank();
    line(FLine().t(2).a("E X T E N D E D   R E A C T I O N S ").view());
    blank();
    // The product groups of the group-fraction reactions.
    const fint nr = a.NRXN;
    const Vec<fint> pptr(a.INTPPTR, nr + 1), pidx(a.INTPIDX, nr > 0 ? a.INTPPTR[nr] - 1 : 0);
    fint nmem = 0;
    for (fint k = 1; k <= a.NEXT; ++k) {
      const fint rx = a.EXTRXN[k - 1];
      if (a.RXNREC[24 * (rx - 1) + 1] == 601) nmem += a.INTPPTR[rx] - a.INTPPTR[rx - 1];
    }
    GroupView gv;
    gv.exgptr = Vec<fint>(a.EXGPTR, nmem + 1);
    gv.exgidx = Vec<fint>(a.EXGIDX, nmem > 0 ? a.EXGPTR[nmem] - 1 : 0);
    gv.exgmul = Vec<freal>(a.EXGMUL, gv.exgidx.n);
    gv.extngr = Vec<fint>(a.EXTNGR, a.NEXT);
    NameView nm{StrArr(r.ABBRLST, LEN_COMPNAME, n), Vec<fint>(r.ABBRLEN, n)};
    // G counts product entries and H group fractions over the 601 reactions alone, in the order of
    // EXTRXN. After a first one with 3 products and 2 groups the next starts at G = 4, H = 3.
    fint G = 1, H = 1;
    for (fint k = 1; k <= a.NEXT; ++k) {
      const fint rx = a.EXTRXN[k - 1];
      blank();
      line(FLine().t(2).a("Extended Reaction # ").i(k, 4).a(" Reaction # ").i(rx, 4).view());
      extended_reaction(rx);
      if (a.RXNREC[24 * (rx - 1) + 1] == 601) {
        const Vec<freal> gfrac(a.X + a.VIDXTAB[lay.extgrp - 1] + H - 2, a.EXTNGR[k - 1]);
        PGRPSUM(rx, k, 0, pptr, pidx, G, gv, nm, true, gfrac, lu);
        G += a.INTPPTR[rx] - a.INTPPTR[rx - 1];
        H += a.EXTNGR[k - 1];
      }
    }
  }

  void write() {
    // Level 0 prints nothing; the other levels below 3 stop after the summary.
    if (a.CFGOPT[9] == 0) return;
    lu = QVM_INT("RPT", 3);
    n = std::clamp<fint>(a.NCOMP, 0, MAX_COMPONENTS);
    new_page();
    title();
    page_header();
    QVM_COMPABBR(&n, a.COMP_ID, r.ABBRLST, a.NERR, LEN_COMPNAME);
    // The lengths are filled here once because extended_reaction() and the product group printing
    // rely on them later.
    for (fint i = 1; i <= n; ++i) r.ABBRLEN[i - 1] = QVM_STRLEN(r.ABBRLST + (i - 1) * LEN_COMPNAME, LEN_COMPNAME);
    summary();
    if (a.CFGOPT[9] < 3) return;
    if (lay.sections != nullptr) {
      // The family's sections run twice: 1 replaces the condition and radiant pages, 2 adds to the
      // report after the compositions.
      lay.sections(*this, a, 1);
    } else {
      conditions();
      if (a.CFGOPT[3] == 43) radiant();
    }
    compositions();
    if (lay.sections != nullptr) lay.sections(*this, a, 2);
    if (a.NEXT > 0 && a.CFGOPT[5] == 61) extended();
  }
};

}  // namespace

void axial_report(const AxialReportLayout& lay, const RxrArgs& a, const RxrReport& r) {
  Report rep{lay, a, r};
  rep.write();
}

}  // namespace kinrx

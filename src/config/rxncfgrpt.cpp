// The reaction network configuration report (see rxncfgrpt.h).
#include "config/rxncfgrpt.h"

#include <cstring>
#include <string_view>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "config/rxnline.h"
#include "config/rptout.h"
#include "host/host.h"

namespace kinrx {

namespace {

using Out = ReportOut;

// An index outside the table gives an empty text, so callers may pass a slot or class number
// unchecked; slot 0 simply prints no name.
std::string_view trimmed(const StrArr& s, fint i) {
  if (!s.in(i)) return {};
  return ftrim(s(i), s.len);
}

// Name or abbreviation of the host component id (32 characters), trimmed
// into out.
std::string_view host_name(KinCfg& a, fint id, bool abbr, char (&out)[LEN_COMPNAME]) {
  const hint one = 1;
  const hint hid = id;
  // The buffer is blanked first because the trim below reads all 32 characters, whatever the host
  // routine wrote. The result is a view into out, so the caller's buffer must outlive it.
  std::memset(out, ' ', sizeof out);
  if (abbr) {
    QVM_COMPABBR(&one, &hid, out, a.NERR, sizeof out);
  } else {
    QVM_COMPNAME(&one, &hid, out, a.NERR, sizeof out);
  }
  return ftrim(out, sizeof out);
}

// The component count is cut to the sizes of SUMNAM and KCOMPID and is at least 0, so loops over
// 1..n may index both tables unchecked. Other tables, such as COMPTAB, still need their own range
// test.
fint ncomp(const KinCfg& a) {
  fint n = a.KDIMS(1);
  if (n > a.SUMNAM.n) n = a.SUMNAM.n;
  if (n > a.KCOMPID.n) n = a.KCOMPID.n;
  return n < 0 ? 0 : n;
}

// A count of the mechanism summary: label, value and optional limit.
void count_line(const Out& o, std::string_view label, fint v, fint max = -1) {
  FLine l;
  l.t(4).a(label).t(45).a("= ").i(v, 4);
  // A negative max means the count has no limit to show; a limit of 0 would still be printed.
  if (max >= 0) l.a("  max = ").i(max, 4);
  o.line(l);
}

// The side marks in columns 2 and 78 line up with the rule, whose 75 "=" fill columns 3 to 77. The
// texts bring their own left "+". The last rule printed here is the upper rule of the mechanism
// source heading, so mechanism_source() has to follow directly.
void banner(const Out& o) {
  o.rule();
  FLine edge;
  edge.t(2).a("+").t(78).a("+");
  o.line(edge);
  for (std::string_view s : {"+ [Olvar Reactors] KINETIC MODEL", "+ REACTION NETWORK CONFIGURATION REPORT",
                             "+ Version 9.4"}) {
    FLine l;
    l.t(2).a(s).t(78).a("+");
    o.line(l);
  }
  o.line(edge);
  o.rule();
  o.empty();
  o.empty();
  o.rule();
}

void mechanism_source(const Out& o, const KinCfg& a, const Reader& r) {
  // A slot outside the mechanism table (no slot current) has no name.
  const fint slot = *a.IMECH;
  const std::string_view name = trimmed(a.MECHNAM, slot);
  FLine l;
  if (a.CFGOPT(12) == 0) {
    l.a(" + REACTION MECHANISM DATA SET = ").a(name);
    o.line(l);
  } else {
    l.a(" + SYSTEM MECHANISM DATA SET = ").a(name);
    o.line(l);
    FLine l2;
    l2.a(" + SYSTEM MECHANISM DATA ID  = ").a(ftrim(r.sysid, sizeof r.sysid));
    o.line(l2);
  }
  // This rule closes the source lines and also serves as the upper rule of the species heading,
  // which is why species() starts with its title.
  o.rule();
}

void species(const Out& o, KinCfg& a) {
  o.line(" + REACTION SPECIES SUMMARY ...");
  o.rule();
  o.empty();
  FLine n1, n2;
  n1.ld("  Number of species           = ").ld(a.KDIMS(1));
  n2.ld("  Number of pseudo ss species = ").ld(a.KDIMS(5));
  o.line(n1);
  o.line(n2);
  o.empty();
  fint nrad = 0;
  const fint n = ncomp(a);
  for (fint c = 1; c <= n; ++c) {
    // Two buffers are needed because both names are views into them and are used together on the
    // one line below.
    char full[LEN_COMPNAME], abbr[LEN_COMPNAME];
    const std::string_view fn = host_name(a, a.KCOMPID(c), false, full);
    const std::string_view ab = host_name(a, a.KCOMPID(c), true, abbr);
    FLine l;
    l.t(4).i(c, 3).t(10).a(ab).t(20).a(" ").a(fn);
    // Row 1 equal to 2 marks a radical; otherwise row 8 equal to 1 leaves the line untagged.
    // Everything else is tagged SPECIAL, including a component that has no column in COMPTAB.
    const bool in_tab = a.COMPTAB.in_col(c);
    if (in_tab && a.COMPTAB(1, c) == 2) {
      // The scaling radical takes no number. With radicals at components 4, 6 and 9 and KINOPT(3)
      // = 6, component 4 shows (1), 6 shows the scaling text and 9 shows (2).
      if (c == a.KINOPT(3)) {
        l.t(42).a(" ").a("SCALING PSS RADICAL");
      } else {
        l.t(42).a(" ").a("RADICAL").t(55).a("(").i(++nrad, 3).a(")");
      }
    } else if (!(in_tab && a.COMPTAB(8, c) == 1)) {
      l.t(42).a(" ").a("SPECIAL");
    }
    o.line(l);
  }
  o.empty();
}

void activity_table(const Out& o, const KinCfg& a) {
  FLine h;
  h.t(10).a(" Activity Class Name").t(35).a(" Calculation Method:");
  o.line(h);
  o.empty();
  fint n = *a.NACTCL;
  if (n > a.ACTNAM.n) n = a.ACTNAM.n;
  for (fint k = 1; k <= n; ++k) {
    // A class without a column in ACTTAB gets code 0, and a code other than 1 to 3 leaves the
    // method blank; the class name is listed either way.
    const fint m = a.ACTTAB.in_col(k) ? a.ACTTAB(1, k) : 0;
    const std::string_view meth = m == 1 ? "SCALAR" : m == 2 ? "QUADRATIC" : m == 3 ? "EXPONENTIAL" : "";
    FLine l;
    l.t(12).a(trimmed(a.ACTNAM, k)).t(37).aw(meth, 12);
    o.line(l);
  }
}

void options_lines(const Out& o, const KinCfg& a) {
  o.empty();
  if (a.KINOPT(1) == 1) o.ld("   ** Microscopic reversibility assumption active ** ");
  // Another value prints no line. The value 22 also makes RXNCFGRPT add the equilibrium ratio
  // expressions.
  switch (a.KINOPT(2)) {
    case 20: o.ld("   ** No pseudo steady state or dynamic equilibrium imposed **"); break;
    case 21: o.ld("   ** Integrated pseudo steady state imposed **"); break;
    case 22: o.ld("   ** Dynamic equilibrium imposed **"); break;
    default: break;
  }
  if (a.KINOPT(6) > 0) {
    o.ld("   ** Concentration Scaling Option Active **");
    o.line(" ");
    FLine l;
    l.ld("   **  Scale Power Factor = ").i(a.KINOPT(6), 2);
    o.line(l);
  } else {
    o.ld("   ** Concentration Scaling Option InActive **");
  }
  o.empty();
}

void cell_usage(const Out& o, std::string_view label, const Vec<fint>& rptr, const Vec<fint>& pptr, fint n,
                fint max) {
  FLine l;
  l.t(4).a(label).a(" reaction cell usage -");
  o.line(l);
  // The figure is the pointer entry n + 1 as stored; the entries of reaction n end one cell before
  // it. A pointer list too short for n + 1 shows 0.
  const fint r = rptr.in(n + 1) ? rptr(n + 1) : 0;
  const fint p = pptr.in(n + 1) ? pptr(n + 1) : 0;
  FLine l1, l2, l3;
  l1.t(26).a("reactant = ").i(r, 5);
  l2.t(26).a("product  = ").i(p, 5);
  l3.t(26).a("max      = ").i(max, 5);
  o.line(l1);
  o.line(l2);
  o.line(l3);
  o.empty();
}

void mechanism_counts(const Out& o, const KinCfg& a) {
  o.section(" + REACTION MECHANISM SUMMARY ... ");
  o.empty();
  count_line(o, "No. of integrated reactions", *a.NRXN, MAX_INT_RXN);
  count_line(o, "No. of reversible integrated reactions", *a.NREV);
  o.empty();
  count_line(o, "No. of extended integrated reactions", *a.NEXT, MAX_EXT_RXN);
  count_line(o, "No. of extended reaction coefficients", *a.NEXTCF);
  count_line(o, "No. of extended reaction product groups", *a.NEXGRP);
  o.empty();
  count_line(o, "No. of dynamic equilibrium reactions", *a.NPSS, MAX_PSS_RXN);
  count_line(o, "No. of expanded int + pss reactions", *a.NRXDIR);
  count_line(o, "No. of equilibrium reactions", *a.NEQL, MAX_EQL_RXN);
  o.empty();
  // The sum takes the three lists that are stored separately. Extended reactions are records of
  // the integrated list, as integrated() counts them there, so adding NEXT would count them twice.
  count_line(o, "Total of all STORED reactions", *a.NRXN + *a.NPSS + *a.NEQL);
  o.empty();
  count_line(o, "No. of activity classes", *a.NACTCL, MAX_ACT_CLASSES);
  o.empty();
  if (*a.NACTCL != 0) activity_table(o, a);
  options_lines(o, a);
  if (*a.NRXN > 0) cell_usage(o, "Integrated", a.INTRPTR, a.INTPPTR, *a.NRXN, MAX_INTRXN_PCOEF);
  if (*a.NPSS > 0) cell_usage(o, "Dynamic Eq", a.PSSRPTR, a.PSSPPTR, *a.NPSS, MAX_PSSRXN_COEF);
  if (*a.NEQL > 0) cell_usage(o, "Equilibrium", a.EQLRPTR, a.EQLPPTR, *a.NEQL, MAX_EQLRXN_COEF);
}

// The braces fill the view by position: pointers, indices and coefficients, reactant before
// product in each pair. Members of the same type can be swapped without a compile error, and
// RXNLINE would then print the wrong side.
RxnStoreView int_store(const KinCfg& a) {
  return {a.INTRPTR, a.INTPPTR, a.INTRIDX, a.INTPIDX, a.INTRCOEF, a.INTPCOEF};
}
NameView sum_names(const KinCfg& a) { return {a.SUMNAM, a.SUMNLEN}; }
// Column j of a record table as a vector, from which RXNLINE reads words 1, 2 and 5. The column is
// not checked here, so callers first limit j to the table.
Vec<fint> rec_of(const Mat<fint>& m, fint j) { return Vec<fint>(m.col(j), m.ni); }

// " Associated Activity Classes: " and the class names joined by ", " in
// an 80-column text; a list that does not fit continues on further lines
// under its first name, each broken line ending with ",".
void activity_classes(const Out& o, const KinCfg& a, fint ord) {
  constexpr std::string_view head = " Associated Activity Classes: ";
  char text[RXN_LINE_COLS];
  flen n = 0;
  bool first_line = true;
  auto flush = [&]() {
    FLine l;
    // The heading is 30 characters long, so names on continuation lines also start in column 31.
    if (first_line) l.a(head); else l.x(static_cast<int>(head.size()));
    l.aw({text, n}, RXN_LINE_COLS);
    o.line(l);
    first_line = false;
    n = 0;
  };
  auto add = [&](std::string_view s) {
    // Text is cut to the room left in the buffer. A name longer than 80 characters is shortened,
    // and the comma after a line that already fills 80 columns is dropped.
    const flen k = s.size() < sizeof text - n ? s.size() : sizeof text - n;
    std::memcpy(text + n, s.data(), k);
    n += k;
  };
  // Ordinal 0 means no classes and prints NONE. An ordinal whose start or end pointer lies outside
  // ACTPTR prints the heading with a blank list.
  if (ord == 0 || !a.ACTPTR.in(ord) || !a.ACTPTR.in(ord + 1)) {
    add(ord == 0 ? "NONE" : "");
    flush();
    return;
  }
  bool any = false;
  for (fint k = a.ACTPTR(ord); k <= a.ACTPTR(ord + 1) - 1; ++k) {
    if (!a.ACTLST.in(k)) break;
    const std::string_view name = trimmed(a.ACTNAM, a.ACTLST(k));
    // The 2 is the width of ", ". With 70 columns used, a name of 8 still fits (70 + 2 + 8 = 80),
    // while one of 9 starts a new line.
    if (any && n + 2 + name.size() > sizeof text) {
      add(",");
      flush();
      // Clearing the flag keeps the separator away from the first name of the new line.
      any = false;
    }
    if (any) add(", ");
    add(name);
    any = true;
  }
  flush();
}

void integrated(const Out& o, const KinCfg& a) {
  o.section(" + INTEGRATED REACTIONS ... ");
  // These counters run on from reaction to reaction, so the loop must visit each record in order.
  // nslot counts records with word 1 equal to 2 and selects the group count in EXTNGR; igp is the
  // position in EXGPTR of the current group reaction's first product.
  fint nrev = 0, nnon = 0, next = 0, nslot = 0, igp = 1;
  fint nrxn = *a.NRXN;
  if (nrxn > a.RXNREC.nj) nrxn = a.RXNREC.nj;
  for (fint n = 1; n <= nrxn; ++n) {
    const fint w1 = a.RXNREC(1, n), w2 = a.RXNREC(2, n), w3 = a.RXNREC(3, n), w5 = a.RXNREC(5, n);
    const fint w24 = a.RXNREC(24, n);
    if (w1 == 2) ++nslot;
    o.empty();
    FLine h;
    h.a(" Reaction #").i(n, 4).a(": ").a(trimmed(a.RXNNAM, n));
    if (w5 == 0) {
      if (w2 == 201) {
        h.a(" - non-int stoic rxn #").i(++nnon, 4);
      } else if (w2 == 411 || w2 == 421) {
        h.a(" - type ").i(w2 == 411 ? 1 : 2, 1).a(" extended rxn #").i(++next, 4);
      } else if (w2 == 601) {
        h.a(" - group extended rxn #").i(++next, 4);
      } else if (w24 == 242) {
        h.a(" - user rxn - class #").i(w3, 4);
      }
    } else {
      // Each reversible reaction takes a number, even a user reaction, whose heading shows only
      // its class. The reversible number on the next heading can therefore jump by more than one.
      ++nrev;
      if (w2 == 201) {
        h.a(" - reversible rxn #").i(nrev, 4).a(" - non-int stoic rxn #").i(++nnon, 4);
      } else if (w24 == 242) {
        h.a(" - user rxn - class #").i(w3, 4);
      } else {
        h.a(" - reversible rxn #").i(nrev, 4);
      }
      // The extended count follows every extended reaction.
      if (w2 == 411 || w2 == 421 || w2 == 601) ++next;
    }
    o.line(h);
    if (a.RXNREC(6, n) > 0) {
      FLine l;
      l.t(17).a("- third body reaction");
      o.line(l);
    }
    if (a.CFGOPT(6) == 62) {
      FLine l;
      l.t(3).a("A = ").f(a.RXNLNA(n), 8, 4).t(20).a("Ea = ").f(a.RXNEA(n), 11, 4);
      o.line(l);
    }
    if (w1 == 4) {
      FLine l;
      l.t(17).a("- steam reforming coefficients");
      o.line(l);
    }
    if (a.RXNREC(22, n) == 0) o.ld("Homogeneous Reaction");
    else if (a.RXNREC(22, n) == 1) o.ld("Heterogeneous or Pseudo-homogeneous Reaction");
    activity_classes(o, a, a.RXNREC(23, n));
    RXNLINE(n, int_store(a), sum_names(a), rec_of(a.RXNREC, n), o.lu);
    if (w2 == 601) {
      const GroupView g{a.EXGPTR, a.EXGIDX, a.EXGMUL, a.EXTNGR};
      // Group 0 asks for all groups under a heading. Fractions are switched off, so the empty
      // fraction vector is not read.
      PGRPSUM(n, nslot, 0, a.INTPPTR, a.INTPIDX, igp, g, sum_names(a), false, Vec<freal>(), o.lu);
      // Moves past this reaction's products, and only after the call has used the old start. With
      // 3 products, igp goes from 1 to 4 for the next group reaction.
      igp += a.INTPPTR(n + 1) - a.INTPPTR(n);
    }
  }
}

void by_species(const Out& o, KinCfg& a) {
  o.section(" + INTEGRATED REACTION SUMMARY - BY SPECIES ...");
  const fint n = ncomp(a);
  auto list = [&](const Vec<fint>& ptr, const Vec<fint>& rxn, fint c, std::string_view what) {
    // Equal pointers mean the species has no reactions on this side, and the subheading is then
    // left out as well.
    if (!ptr.in(c + 1) || ptr(c) >= ptr(c + 1)) return;
    o.empty();
    FLine l;
    l.t(4).a(trimmed(a.SUMNAM, c)).a(what);
    o.line(l);
    for (fint k = ptr(c); k <= ptr(c + 1) - 1; ++k) {
      if (!rxn.in(k)) break;
      const fint r = rxn(k);
      // A reaction number without a record is skipped, because rec_of would otherwise view a
      // column outside RXNREC.
      if (!a.RXNREC.in_col(r)) continue;
      RXNLINE(r, int_store(a), sum_names(a), rec_of(a.RXNREC, r), o.lu);
    }
  };
  for (fint c = 1; c <= n; ++c) {
    char full[LEN_COMPNAME];
    const std::string_view fn = host_name(a, a.KCOMPID(c), false, full);
    o.empty();
    FLine l;
    // The 35 "=" from column 43 end in column 77, so the "+" falls in column 78 under the right
    // edge of the rules.
    l.a(" [").i(c, 3).a("] : ").a(trimmed(a.SUMNAM, c)).t(20).a("- ").a(fn).t(43).a(ReportOut::kEq75.substr(0, 35)).a("+");
    o.line(l);
    list(a.SPRPTR, a.SPRRXN, c, " - as reactant ...");
    list(a.SPPPTR, a.SPPRXN, c, " - as product ...");
  }
}

void dynamic_eq(const Out& o, const KinCfg& a) {
  o.section(" + DYNAMIC EQUILIBRIUM REACTIONS ... ");
  const RxnStoreView s{a.PSSRPTR, a.PSSPPTR, a.PSSRIDX, a.PSSPIDX, a.PSSRCOEF, a.PSSPCOEF};
  fint n = *a.NPSS;
  if (n > a.PSSREC.nj) n = a.PSSREC.nj;
  for (fint j = 1; j <= n; ++j) {
    o.empty();
    FLine h;
    h.a(" PSS Reaction #").i(j, 4).a(" :");
    if (a.PSSNAM.in(j)) h.a({a.PSSNAM(j), a.PSSNAM.len});
    o.line(h);
    RXNLINE(j, s, sum_names(a), rec_of(a.PSSREC, j), o.lu);
    if (a.PSSREC(1, j) == 4) o.line(" ** Forward used as equilibrium ratio reaction **");
    o.empty();
  }
}

RxnStoreView eql_store(const KinCfg& a) {
  return {a.EQLRPTR, a.EQLPPTR, a.EQLRIDX, a.EQLPIDX, a.EQLRCOEF, a.EQLPCOEF};
}

void eq_ratio(const Out& o, const KinCfg& a) {
  o.section(" + EQUILIBRIUM RATIO REACTIONS FOR DYNAMIC EQUILIBRIUM ...");
  fint n = *a.NEQL;
  if (n > a.EQLREC.nj) n = a.EQLREC.nj;
  for (fint j = 1; j <= n; ++j) {
    o.empty();
    FLine h;
    h.a(" EQL Reaction #").i(j, 4).a(": ");
    if (a.EQLNAM.in(j)) h.a({a.EQLNAM(j), a.EQLNAM.len});
    o.line(h);
    RXNLINE(j, eql_store(a), sum_names(a), rec_of(a.EQLREC, j), o.lu);
  }
}

// Writes text centred in 80 columns to the length the host gives.
void centred(const Out& o, std::string_view text, char (&res)[RXN_LINE_COLS]) {
  const hint w = RXN_LINE_COLS;
  // An empty text is replaced by one blank with length 1, so the host routine does not receive a
  // null pointer or a zero length.
  QVM_STRCENT(res, text.empty() ? " " : text.data(), &w, sizeof res, text.empty() ? 1 : text.size());
  hint n = QVM_STRLENB(res, sizeof res);
  if (n < 0) n = 0;
  if (n > RXN_LINE_COLS) n = RXN_LINE_COLS;
  o.line({res, static_cast<flen>(n)});
}

// The "[ A ] [ B ] " terms of one side, in 80-column lines (a side that
// does not fit goes on to further lines).  Returns the widest line's
// running column (pos as the terms leave it).
int side_lines(const Out* o, const KinCfg& a, const Vec<fint>& ptr, const Vec<fint>& idx, fint j) {
  char buf[RXN_LINE_COLS];
  char res[RXN_LINE_COLS];
  // pos is the next free column, counted from 1, so pos - 1 characters are in use.
  int pos = 1, widest = 1;
  bool any = false;
  auto flush = [&]() {
    if (o != nullptr) centred(*o, {buf, static_cast<flen>(pos - 1)}, res);
    if (pos > widest) widest = pos;
    pos = 1;
  };
  if (ptr.in(j) && ptr.in(j + 1)) {
    for (fint k = ptr(j); k <= ptr(j + 1) - 1; ++k) {
      if (!idx.in(k)) break;
      const std::string_view nm = sum_names(a).names.in(idx(k)) ? trimmed(a.SUMNAM, idx(k)) : std::string_view{};
      const std::string_view name = nm.substr(0, nm.size() < 32 ? nm.size() : 32);
      // The 5 covers "[ " and " ] ". Names are cut to 32, so a term takes at most 37 columns and
      // fits an empty line; two such terms use 74 and a third goes to the next line.
      const int w = static_cast<int>(name.size()) + 5;
      if (pos > 1 && pos - 1 + w > RXN_LINE_COLS) flush();
      std::memcpy(buf + pos - 1, "[ ", 2);
      std::memcpy(buf + pos + 1, name.data(), name.size());
      std::memcpy(buf + pos + 1 + name.size(), " ] ", 3);
      pos += w;
      any = true;
    }
  }
  // With an output given, a side without terms still prints one line, which keeps a line above and
  // below the bar.
  if (any || o != nullptr) flush();
  return widest;
}

void eq_expressions(const Out& o, const KinCfg& a) {
  o.section(" + EQUILIBRIUM RATIO EXPRESSIONS ...");
  o.empty();
  fint n = *a.NEQL;
  if (n > a.EQLREC.nj) n = a.EQLREC.nj;
  for (fint j = 1; j <= n; ++j) {
    // Products form the numerator and are written first, above the bar. Their widest line alone
    // sets the bar's width; the reactant width is ignored.
    const int pos = side_lines(&o, a, a.EQLPPTR, a.EQLPIDX, j);
    // The bar: pos + 4 dashes, centred; the label ends two columns before
    // the first dash.  When the bar starts too far left for the label
    // (before column 13), the label takes columns 1 to 11 and the bar
    // starts in column 13, cut at column 80.
    int nbar = pos + 4;
    if (nbar > RXN_LINE_COLS) nbar = RXN_LINE_COLS;
    char bar[RXN_LINE_COLS];
    std::memset(bar, '-', sizeof bar);
    char res[RXN_LINE_COLS];
    const hint w = RXN_LINE_COLS;
    QVM_STRCENT(res, bar, &w, sizeof res, static_cast<flen>(nbar));
    // The first dash is looked up in the centred text, so the label follows whichever way the host
    // rounds an odd margin.
    int first = 0;
    while (first < RXN_LINE_COLS && res[first] != '-') ++first;
    // The label has 11 characters plus one blank before the bar: a first dash in column 32 puts it
    // in columns 20 to 30.
    const int start = first + 1 - 12;  // label column
    FLine label;
    label.a("Keq(").i(j, 3).a(") = ");
    if (start >= 1) {
      std::memcpy(res + start - 1, label.view().data(), label.size());
    } else {
      std::memset(res, ' ', sizeof res);
      std::memcpy(res, label.view().data(), label.size());
      const int room = RXN_LINE_COLS - 12;
      std::memset(res + 12, '-', static_cast<flen>(nbar < room ? nbar : room));
    }
    hint len = QVM_STRLENB(res, sizeof res);
    if (len < 0) len = 0;
    if (len > RXN_LINE_COLS) len = RXN_LINE_COLS;
    o.line({res, static_cast<flen>(len)});
    side_lines(&o, a, a.EQLRPTR, a.EQLRIDX, j);
    o.empty();
  }
}

void user_kinetics(const Out& o, const KinCfg& a) {
  o.section(" + USER SUPPLIED KINETICS DATA SUMMARY ...");
  o.empty();
  // Column 0 holds the global figures and totals, columns from 1 on the classes. A row can differ
  // in meaning between them: row 5 is global nondiscretized variables in column 0 but discretized
  // equations per reaction in a class column.
  const Mat<fint>& u = a.USRCLS;
  auto val = [&](int col, std::string_view label, fint v) {
    FLine l;
    l.t(col).a(label).t(50).a("= ").i(v, 3);
    o.line(l);
  };
  val(4, "NUMBER OF USER DEFINED CLASSES", u(1, 0));
  o.empty();
  val(4, "GLOBAL DISCRETIZED VARIABLES", u(2, 0));
  val(4, "GLOBAL DISCRETIZED EQUATIONS", u(8, 0));
  val(4, "GLOBAL NONDISCRETIZED VARIABLES", u(5, 0));
  o.empty();
  val(4, "TOTAL DISCRETIZED REACTION VARIABLES", u(3, 0));
  val(4, "TOTAL DISCRETIZED REACTION EQUATIONS", u(9, 0));
  val(4, "TOTAL NONDISCRETIZED REACTION VARIABLES", u(6, 0));
  o.empty();
  val(4, "TOTAL DISCRETIZED CLASS VARIABLES", u(4, 0));
  val(4, "TOTAL DISCRETIZED CLASS EQUATIONS", u(10, 0));
  val(4, "TOTAL NONDISCRETIZED CLASS VARIABLES", u(7, 0));
  fint nc = u(1, 0);
  // Columns start at jlo, so the last one is jlo + nj - 1; with jlo = 0 and 11 columns that is
  // class 10.
  if (nc > u.jlo + u.nj - 1) nc = u.jlo + u.nj - 1;
  for (fint c = 1; c <= nc; ++c) {
    o.empty();
    FLine h;
    h.t(4).a("USER REACTION CLASS # ").i(c, 2);
    o.line(h);
    val(8, "No. reactions in this class", u(1, c));
    val(8, "No. discretized variables per reaction", u(3, c));
    val(8, "No. discretized equations per reaction", u(5, c));
    val(8, "No. nondiscretized variables per reaction", u(4, c));
    val(8, "No. discretized variables for class", u(6, c));
    val(8, "No. discretized equations for class", u(8, c));
    val(8, "No. nondiscretized variables for class", u(7, c));
  }
}

}  // namespace

void RXNCFGRPT(KinCfg& a, const Reader& r, fint lu) {
  const Out o{lu};
  const fint n = ncomp(a);
  // The lengths must be current before any reaction line is written, because RXNLINE cuts each
  // species name to its SUMNLEN entry.
  for (fint c = 1; c <= n && a.SUMNLEN.in(c); ++c)
    a.SUMNLEN(c) = QVM_STRLEN(a.SUMNAM(c), a.SUMNAM.len);

  banner(o);
  mechanism_source(o, a, r);
  species(o, a);
  mechanism_counts(o, a);
  integrated(o, a);
  if (a.CFGOPT(1) >= 10) by_species(o, a);
  if (*a.NPSS > 0) dynamic_eq(o, a);
  if (*a.NEQL > 0) eq_ratio(o, a);
  // The test is on the option, not on NEQL, so with no equilibrium reactions only the section
  // heading appears.
  if (a.KINOPT(2) == 22) eq_expressions(o, a);
  if (a.USRCLS(1, 0) != 0) user_kinetics(o, a);
  if (r.incmat != 0) {
    o.empty();
    o.ld(" REACTION MECHANISM INCIDENCE MATRIX ...");
    o.ld("  FEATURE NOT IMPLEMENTED");
    o.empty();
  }
}

}  // namespace kinrx

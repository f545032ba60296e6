// The kinetic summary file <CFGDIR><CFGNAME>.kin: the reaction network
// configuration report followed by the reactor, thermodynamic, spline and
// interpolation summaries.
//
// The file is created anew ("STATUS=NEW": an existing file is not
// replaced) on the host's LUN1 unit and closed before returning.  A file
// that cannot be created or closed adds 1 to ierr (the pass hands NERR)
// and writes an error box; the host's name routines count their own
// errors in NERR.
#include <cstring>
#include <string_view>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/msgbox.h"
#include "config/reader.h"
#include "config/rptout.h"
#include "config/rxncfgrpt.h"
#include "host/host.h"

namespace kinrx {

namespace {

using Out = ReportOut;

// The failure box: the configuration name (at least one character)
// between double quotes.
void file_box(KinCfg& a, std::string_view verb, std::string_view tail, fint first, fint second) {
  std::string_view name = cfg_name(a);
  if (name.empty()) name = a.CFGNAME.len > 0 ? std::string_view(a.CFGNAME.p, 1) : std::string_view(" ");
  FLine l;
  l.a("  ").a(verb).a(" \"").a(name).a("\" ").a(tail);
  const std::string_view lines[] = {l.view()};
  BoxSpec spec;
  spec.header = BOX_ERROR;
  msgbox(first, second, spec, lines, 1);
}

void reactor_summary(const Out& o, const KinCfg& a) {
  o.section(" + REACTOR CONFIGURATION SUMMARY ...");
  const fint cls = a.CFGOPT(5);
  switch (cls) {
    case 51: o.item("Empty tube"); break;
    case 52: o.item("Packed tube"); break;
    case 53: o.item("BATCH"); break;
    case 54: o.item("CSTR"); break;
    case 56: o.item("Fluidized Dense Bed"); break;
    case 57: o.item("Trickle Bed"); break;
    case 58: o.item("Bubbling Fluidized Bed"); break;
    default: break;
  }
  if (a.CFGOPT(14) == 2) o.item("Calculating Film Resistance/Temperature at Pellet Surface");
  switch (a.CFGOPT(4)) {
    case 41: o.item("Flux Driven Heat Balance"); break;
    case 42: o.item("Temperature Driven Heat Balance"); break;
    case 43: o.item("Radiant Heat Transfer Activated"); break;
    default: break;
  }
  if (a.CFGOPT(15) != 0) o.item("Heat of Reaction Calculation Active");
  if (cls != 53 && cls != 54)
    o.item(a.CFGOPT(2) == 21 ? "Simple Reactor Geometry Configuration" : "Varying Diameter Geometry Configuration");
  o.empty();
}

void thermo_summary(const Out& o, const KinCfg& a) {
  o.section(" + THERMO OPTIONS SUMMARY ...");
  o.empty();
  struct Prop {
    std::string_view label;
    hint code;
  };
  static constexpr Prop kVap[] = {
      {"Vapor Compressibility Method", 16}, {"Vapor Enthalpy Method", 18}, {"Vapor Fugacity Method", 24}};
  static constexpr Prop kLiq[] = {
      {"Liquid Compressibility Method", 15}, {"Liquid Enthalpy Method", 17}, {"Liquid Fugacity Method", 23}};
  auto lines = [&](const Prop (&props)[3]) {
    for (const Prop& p : props) {
      char blank[80];
      char method[80];
      std::memset(blank, ' ', sizeof blank);
      std::memset(method, ' ', sizeof method);
      const hint one = 1;
      hint ierr = 0;
      QVM_THERMOP(a.CFGNAME.p, &one, blank, &p.code, method, a.THERMO.p, &ierr, a.CFGNAME.len, sizeof blank,
                  sizeof method);
      FLine l;
      l.t(3).a("+ ").a(p.label).t(35).a("= ").a(ftrim(method, sizeof method));
      o.line(l);
    }
  };
  const fint phase = a.CFGOPT(29);
  if (phase == 291 || phase == 293) lines(kVap);
  if (phase == 292 || phase == 293) lines(kLiq);
}

void spline_summary(const Out& o, const KinCfg& a) {
  o.section(" + SPLINE CONFIGURATION SUMMARY ...");
  o.empty();
  FLine n;
  n.ld("  Number of splines = ").ld(*a.NSPL);
  o.line(n);
  o.empty();
  o.ld("   Spline locations/order ...");
  o.empty();
  fint last = *a.NSPL;
  if (last > a.SPLLOC.hi()) last = a.SPLLOC.hi();
  if (last > a.SPLORD.hi()) last = a.SPLORD.hi();
  for (fint i = 0; i <= last; ++i) {
    FLine l;
    l.ld("     ").ld(i).ld(a.SPLLOC(i)).ld(a.SPLORD(i));
    o.line(l);
  }
  o.empty();
  o.empty();
}

void interp_summary(const Out& o, const KinCfg& a) {
  o.section(" + INTERPOLATION POINT SUMMARY ...");
  o.empty();
  FLine h;
  h.ld("  Interpolating ").ld(*a.NINTP).ld(" Data Points");
  o.line(h);
  o.empty();
  o.ld("  Interpolated Component List ...");
  FLine nc;
  nc.ld("   Number of components = ").ld(a.NINTC(1));
  o.line(nc);
  o.empty();
  fint ncomp = a.NINTC(1);
  if (ncomp > a.INTCNAM.n) ncomp = a.INTCNAM.n;
  for (fint i = 1; i <= ncomp; ++i) {
    FLine l;
    l.t(4).i(i, 3).t(10).a(ftrim(a.INTCNAM(i), a.INTCNAM.len));
    o.line(l);
  }
  o.empty();
  o.ld("  Data Interpolation Locations ...");
  o.empty();
  fint np = *a.NINTP;
  if (np > a.INTPLOC.hi()) np = a.INTPLOC.hi();
  for (fint i = 1; i <= np; ++i) {
    FLine l;
    l.ld("    ").ld(i).ld(" ").ld(a.INTPLOC(i));
    o.line(l);
  }
  o.empty();
}

}  // namespace

void KINSUMRPT(KinCfg& a, Reader& r, fint& ierr) {
  // Trimmed lengths of the summary names.
  fint nc = a.KDIMS(1);
  if (nc > a.SUMNAM.n) nc = a.SUMNAM.n;
  for (fint c = 1; c <= nc && a.SUMNLEN.in(c); ++c) a.SUMNLEN(c) = QVM_STRLEN(a.SUMNAM(c), a.SUMNAM.len);

  static constexpr char kPurpose[] = "LUN1";
  static constexpr char kExt[] = "kin";
  static constexpr char kNew[] = "STATUS=NEW";
  static constexpr char kKeep[] = "STATUS=KEEP";
  const hint unit = QVM_INT(kPurpose, 4);
  hint oerr = 0;
  QVM_OPEN(&unit, a.CFGDIR.p, a.CFGNAME.p, kExt, kNew, &oerr, a.CFGDIR.len, a.CFGNAME.len, 3, sizeof kNew - 1);
  if (oerr != 0) {
    ierr += 1;
    file_box(a, "Opening", "kinetic summary file for write.", *a.LUERR, *a.LUSTD);
    return;
  }

  const Out o{unit};
  RXNCFGRPT(a, r, unit);
  reactor_summary(o, a);
  thermo_summary(o, a);
  if (a.CFGOPT(5) != 54) {
    spline_summary(o, a);
    if (*a.NINTP > 0) interp_summary(o, a);
  }

  hint cerr = 0;
  QVM_CLOSE(&unit, kKeep, &cerr, sizeof kKeep - 1);
  if (cerr != 0) {
    ierr += 1;
    file_box(a, "Closing", "kinetic summary file.", *a.LUSTD, *a.LUERR);
  }
}

}  // namespace kinrx

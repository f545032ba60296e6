// BFBRPT: the bed's report, the axial report (reactors/axial/
// axial_report.h) on the bed's layout with the bed's own profile sections:
// the bed characteristics and the conditions of both phases in place of
// the tube's condition profiles, and the phase compositions after the gas
// composition profiles.  Profile values print at columns 1, 14, 28, 42,
// 56, 70 and 84.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/fmt.h"
#include "common/fstr.h"
#include "reactors/axial/axial_report.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"

namespace kinrx {

namespace {

constexpr flen kLabel = 20;

// Text into a 20-character label.
void set_label(char* out, std::string_view text) {
  fassign(out, kLabel, text.substr(0, std::min<flen>(text.size(), kLabel)));
}
std::string_view trimmed(const char* label) { return ftrim(std::string_view(label, kLabel)); }

void characteristics(const AxialReportSteps& st) {
  using namespace bfb;
  st.section("B U B B L I N G    B E D    C H A R A C T E R I S T I C S", {8, 3, 15}, {3, 3});
  char m[kLabel], ms[kLabel], flow[kLabel], rate[kLabel];
  st.unit_label(m, "M");
  st.unit_label(ms, "M/S");
  st.unit_label(flow, "kmol/h");
  // "1/" and the time part of the molar-flow label.
  const std::string_view f = trimmed(flow);
  const std::size_t slash = f.find('/');
  char text[2 * kLabel] = {'1', '/'};
  const std::string_view per = slash == std::string_view::npos ? std::string_view() : f.substr(slash + 1);
  // A flow label without a time part (the units service failed and left
  // it blank) gives "1/" alone.
  if (!per.empty()) std::memcpy(text + 2, per.data(), per.size());
  set_label(rate, std::string_view(text, 2 + per.size()));
  const AxialReportColumn c[6] = {st.column(0, "BED HEIGHT", {m, kLabel}, st.pos(BE_HZ)),
                                  st.column(1, "BED VOIDAGE", "-", st.pos(BE_EPS)),
                                  st.column(1, "BUBL HOLDUP", "-", st.pos(BE_DELTA)),
                                  st.column(1, "BUBL DIAM", {m, kLabel}, st.pos(BE_DB)),
                                  st.column(1, "BUBL VEL", {ms, kLabel}, st.pos(BE_UB)),
                                  st.column(1, "GAS EXG RATE", {rate, kLabel}, st.pos(BE_KBE))};
  st.table(c, 6);
}

void conditions(const AxialReportSteps& st) {
  using namespace bfb;
  st.section("C O N D I T I O N    P R O F I L E S", {9, 8}, {3});
  char m[kLabel], flow[kLabel], k[kLabel], kpa[kLabel], q[kLabel], flux[kLabel];
  st.unit_label(m, "M");
  st.unit_label(flow, "kmol/h");
  st.unit_label(k, "K");
  st.unit_label(kpa, "KPA");
  st.unit_label(q, "kcal/h");
  // Heat flow per area: the heat-flow label, "/", the length label, "2".
  char text[3 * kLabel];
  const std::string_view qt = trimmed(q), mt = trimmed(m);
  std::memcpy(text, qt.data(), qt.size());
  text[qt.size()] = '/';
  std::memcpy(text + qt.size() + 1, mt.data(), mt.size());
  text[qt.size() + 1 + mt.size()] = '2';
  set_label(flux, std::string_view(text, qt.size() + mt.size() + 2));
  const AxialReportColumn c[7] = {st.column(0, "LENGTH", {m, kLabel}, st.pos(BE_HZ)),
                                  st.column(1, "EMUL FLOW", {flow, kLabel}, st.pos(BE_EMU)),
                                  st.column(1, "BUBL FLOW", {flow, kLabel}, st.pos(BE_BUB)),
                                  st.column(1, "TEMPERATURE", {k, kLabel}, st.pos(BE_MIX, 2)),
                                  st.column(1, "PRESSURE", {kpa, kLabel}, st.pos(BE_MIX, 3)),
                                  st.column(1, "HEAT FLUX", {flux, kLabel}, st.pos(BE_FLUX)),
                                  st.column(1, "HEAT LOAD", {q, kLabel}, st.pos(BE_LOAD))};
  st.table(c, 7);
}

void phase_compositions(const AxialReportSteps& st, const RxrArgs& a) {
  using namespace bfb;
  st.section("P H A S E    C O M P O S I T I O N    P R O F I L E S", {5, 11, 8}, {3, 3});
  std::string_view text;
  switch (a.CFGOPT[25]) {
    case 261: text = "WET BASIS - MOLE FRACTIONS"; break;
    case 263: text = "WET BASIS - WEIGHT FRACTIONS"; break;
    case 262: text = "MOLAR FLOW"; break;
    case 264: text = "MOLAR DENSITY"; break;
    default: break;
  }
  if (!text.empty()) {
    FLine l;
    l.t(3).a(text);
    st.line(l.view());
    st.blank();
  }
  char m[kLabel];
  st.unit_label(m, "M");
  // The report list in bands of three components, each as an emulsion
  // and a bubble column.
  const fint ns = st.report_list();
  const fint bands = (ns - 1) / 3 + 1;
  for (fint band = 0; band < bands; ++band) {
    AxialReportColumn c[AXIAL_REPORT_MAX_COLS];
    int nc = 0;
    c[nc++] = st.column(0, "LENGTH", {m, kLabel}, st.pos(BE_HZ));
    for (fint k = band * 3 + 1; k <= std::min(ns, band * 3 + 3); ++k) {
      const fint i = st.list_item(k);
      const std::string_view name = ftrim(st.abbr(i).substr(0, kLabel));
      c[nc++] = st.column(1, name, "EMUL", st.pos(BE_EMUX, i));
      c[nc++] = st.column(1, name, "BUBL", st.pos(BE_BUBX, i));
    }
    st.table(c, nc);
    st.blank();
    st.blank();
  }
}

void bed_sections(const AxialReportSteps& st, const RxrArgs& a, int stage) {
  if (stage == 1) {
    characteristics(st);
    conditions(st);
  } else {
    phase_compositions(st, a);
  }
}

}  // namespace

void BFBRPT(const RxrArgs& a, const RxrReport& r) {
  using namespace bfb;
  static constexpr int kAt[AXIAL_REPORT_MAX_COLS] = {1, 14, 28, 42, 56, 70, 84};
  static const AxialReportLayout lay{BE_HZ, BE_MIX,    BE_MIXX, 0,  BE_FLUX, BE_LOAD,     0,
                                     BE_EXTCF, BE_EXTGRP, "",     12, "",      kAt,         bed_sections};
  axial_report(lay, a, r);
}

}  // namespace kinrx

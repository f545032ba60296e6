// Report, spline and interpolation statements of the configuration file:
// report interval and format, the reconfiguration options, the default
// reaction class, the power-function approximation, the four free reals,
// the trace level, the spline grids of the model build and of the
// reconfiguration, the reaction incidence matrix and check level, and the
// interpolation point.
#include <cmath>

#include "common/shared_state.h"
#include "config/reader.h"
#include "config/stmt_value.h"

namespace kinrx {

using namespace stmtval;

namespace {

// The four free reals: TEXT(a:b) without leading blanks.
Next real_arg(Stmt& st, freal* out) {
  const std::string_view v = nonnull(fltrim(nonnull(st.value(), st)), st);
  *out = QVM_ATOD(v.data(), v.size());
  return Next::Read;
}

// "  NUMBER OF SPLINES for <what>: <k>" / "  exceeds maximum allowed: <m>."
void too_many_splines(KinCfg& a, std::string_view what, fint k) {
  char k3[8], m3[8];
  BoxText t;
  t.add().a("  NUMBER OF SPLINES for ").a(what).a(": ").a(i3(k3, k));
  t.add().a("  exceeds maximum allowed: ").a(i3(m3, *a.MAXSPL)).a(".");
  emit(a, t, Kind::Error);
}

// A spline point number outside the spline arrays.
bool spline_index_ok(KinCfg& a, const Stmt& st, fint i) {
  if (i >= 0 && i <= *a.MAXSPL && a.SPLLOC.in(i)) return true;
  char m3[8];
  BoxText t;
  t.numbered("  Invalid spline point number on line ", st).quoted("  in field ", st);
  t.add().a("  Valid point numbers are 0 to ").a(i3(m3, *a.MAXSPL)).a(".");
  emit(a, t, Kind::Error);
  return false;
}

// The polynomial order of an order statement; false (with its box) when
// the value names none.
bool spline_order(KinCfg& a, Reader& r, const Stmt& st, fint& order) {
  const std::string_view v = word_value(r, st);
  if (starts(v, "QUAD")) order = 2;
  else if (starts(v, "CUBI")) order = 3;
  else if (v[0] >= '0' && v[0] <= '9') order = v[0] - '0';
  else {
    BoxText t;
    t.numbered("  Invalid SPLINE POLYNOMIAL ORDER on line ", st).quoted("  in field ", st);
    t.line("  Valid orders are QUADRATIC, CUBIC or a single digit.");
    emit(a, t, Kind::Error);
    return false;
  }
  return true;
}

// Orders 0 to n-1 of one grid, never past its array.
void fill_orders(Vec<fint> ord, fint n, fint order) {
  for (fint i = 0; i < n && ord.in(i); ++i) ord(i) = order;
}

}  // namespace

namespace stmt {

Next report_interval(KinCfg& a, Reader&, Stmt& st) {
  a.CFGOPT(9) = int_value(st);
  return Next::Read;
}

Next report_format(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  fassign(r.rptfmtx, sizeof r.rptfmtx, v.substr(0, 8));
  if (starts(v, "FULL")) a.CFGOPT(10) = 3;
  else if (starts(v, "SUMM")) a.CFGOPT(10) = 2;
  else if (starts(v, "NONE")) a.CFGOPT(10) = 0;
  return Next::Read;
}

Next reco_spline_placement(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  if (v[0] == 'Y') a.CFGOPT(11) = 1;
  else if (v[0] == 'N') a.CFGOPT(11) = 0;
  else {
    BoxText t;
    t.numbered("  Invalid option on line ", st).quoted("  in field ", st, ".").line("  Valid options are YES or NO.");
    emit(a, t, Kind::Error);
  }
  return Next::Read;
}

Next reco_model_name(KinCfg& a, Reader& r, Stmt& st) {
  fassign(a.RCFGNAME, word_value(r, st));
  return Next::Read;
}

Next default_reaction_class(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  fint* def = r.rxndef;  // words 2 TYPE, 3 TCODE, 4 UCLASS at [1], [2], [3]
  if (starts(v, "STAN") || starts(v, "DEFA")) {
    def[1] = 1;
    def[2] = 101;
  } else if (starts(v, "EXT1")) {
    def[1] = 2;
    def[2] = 411;
  } else if (starts(v, "EXT2")) {
    def[1] = 2;
    def[2] = 421;
  } else if (starts(v, "EXTG")) {
    def[1] = 2;
    def[2] = 601;
  } else if (starts(v, "USER")) {
    def[1] = 3;
    // USER alone is class 1; otherwise the one digit after it.
    def[3] = flen_trim(v) == 4 ? 1 : QVM_ATOI(v.data() + 4, 1);
  } else {
    BoxText t;
    t.line("  Invalid DEFAULT REACTION CLASS specified ");
    char n6[8];
    t.add().a("  on line ").a(line6(n6, st.line)).a(" in field \"").a(field(st)).a("\"");
    t.line("").line("  See documentation for valid classes.");
    emit(a, t, Kind::Error);
  }
  return Next::Read;
}

Next power_func_method(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  if (starts(v, "STAN")) a.CFGOPT(32) = a.KINOPT(15) = 321;
  else if (starts(v, "ADVA")) a.CFGOPT(32) = a.KINOPT(15) = 322;
  else
    unrecognized(a, st, "POWER FUNCTION APPROX METHOD", Head::OnBreak,
                 {"  Valid arguments are \"STANDARD\", \"ADVANCED\"."});
  return Next::Read;
}

Next power_func_threshold(KinCfg& a, Reader& r, Stmt& st) {
  read_unit(a, r, st);  // a unit is allowed and means nothing
  const freal eps = real_value(st);
  // The smoothed powers divide by the threshold.
  if (!(eps > 0.0) || !std::isfinite(eps)) {
    BoxText t;
    t.numbered("  Invalid POWER FUNCTION APPROX THRESHOLD on line ", st).quoted("  in field ", st);
    t.line("  The threshold must be a positive number.");
    emit(a, t, Kind::Error);
    return Next::Read;
  }
  EPSPOW = eps;
  return Next::Read;
}

Next real_r1(KinCfg& a, Reader&, Stmt& st) { return real_arg(st, a.REALR1); }
Next real_r2(KinCfg& a, Reader&, Stmt& st) { return real_arg(st, a.REALR2); }
Next real_r3(KinCfg& a, Reader&, Stmt& st) { return real_arg(st, a.REALR3); }
Next real_r4(KinCfg& a, Reader&, Stmt& st) { return real_arg(st, a.REALR4); }

Next trace_level(KinCfg& a, Reader&, Stmt& st) {
  *a.DBGLVL = int_value(st);
  return Next::Read;
}

Next number_of_splines(KinCfg& a, Reader&, Stmt& st) {
  const fint n = int_value(st);
  // More splines than the arrays hold would let the order statements write
  // past them: refused, the counts keep their values.
  if (n > *a.MAXSPL) {
    too_many_splines(a, "build", n);
    return Next::Read;
  }
  *a.NSPL = n;
  *a.NRSPL = n;
  return Next::Read;
}

Next spline_point_location(KinCfg& a, Reader&, Stmt& st) {
  const fint i = index_value(st);
  if (!spline_index_ok(a, st, i)) return Next::Read;
  const freal x = real_value(st);
  a.SPLLOC(i) = x;
  a.RSPLLOC(i) = x;
  return Next::Read;
}

Next spline_poly_order(KinCfg& a, Reader& r, Stmt& st) {
  fint order = 0;
  if (!spline_order(a, r, st, order)) return Next::Read;
  fill_orders(a.SPLORD, *a.NSPL, order);
  fill_orders(a.RSPLORD, *a.NSPL, order);
  return Next::Read;
}

Next number_of_reco_splines(KinCfg& a, Reader&, Stmt& st) {
  const fint n = int_value(st);
  if (n > *a.MAXSPL) {
    too_many_splines(a, "reconfig", n);
    return Next::Read;
  }
  *a.NRSPL = n;
  return Next::Read;
}

Next reco_spline_point_location(KinCfg& a, Reader&, Stmt& st) {
  const fint i = index_value(st);
  if (!spline_index_ok(a, st, i)) return Next::Read;
  a.RSPLLOC(i) = real_value(st);
  return Next::Read;
}

Next reco_spline_poly_order(KinCfg& a, Reader& r, Stmt& st) {
  fint order = 0;
  if (!spline_order(a, r, st, order)) return Next::Read;
  fill_orders(a.RSPLORD, *a.NRSPL, order);
  return Next::Read;
}

Next reaction_incidence_matrix(KinCfg&, Reader& r, Stmt& st) {
  r.incmat = int_value(st) != 0 ? -1 : 0;
  return Next::Read;
}

Next reaction_check_level(KinCfg& a, Reader&, Stmt& st) {
  a.CFGOPT(1) = int_value(st);
  return Next::Read;
}

Next interp_point_location(KinCfg& a, Reader&, Stmt& st) {
  const fint p = QVM_ATOI(st.words[2], 4);
  const fint n = p > *a.NINTP ? p : *a.NINTP;
  char m3[8];
  if (n < 1) {
    // No point 1 yet: the location would land before the array.
    BoxText t;
    t.numbered("  Invalid interpolation point index on line ", st).quoted("  in field ", st);
    t.line("  Interpolation points are numbered from 1.");
    emit(a, t, Kind::Error);
    return Next::Read;
  }
  *a.NINTP = n;
  if (n > MAX_INTERP_POINTS || !a.INTPLOC.in(n)) {
    BoxText t;
    t.numbered("  Invalid interpolation point index on line ", st).quoted("  in field ", st);
    t.add().a("  The max number of interpolation points is ").a(i3(m3, MAX_INTERP_POINTS)).a(".");
    emit(a, t, Kind::Error);
    return Next::Read;
  }
  a.INTPLOC(n) = real_value(st);
  return Next::Read;
}

}  // namespace stmt
}  // namespace kinrx

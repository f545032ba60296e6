// The kinetic option and parameter statements: the kinetic option words,
// the units of the kinetic data, the reference temperature, the smoothing
// threshold, the scaling radical, and the numeric rows of the kinetic
// parameter and equilibrium coefficient statements, read from the lines
// that follow the statement in the same file.  Statements whose first word
// is "USER" or "ACTI" go to the user-kinetics and activity-class handlers.
#include <cmath>
#include <cstring>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "common/shared_state.h"
#include "config/reader.h"
#include "host/host.h"
#include "host/hostio.h"

namespace kinrx {

namespace {

constexpr const char* kBlank = "    ";

// The statement and its context during one call.
struct Ctx {
  KinCfg& a;
  Reader& r;
  Stmt& st;
  fint& ierr;
  char value[40];   // word value
  char answer[20];  // YES/NO answer
  fint pres_cls = 0, molvol_cls = 0, time_cls = 0;
};

bool is_word(std::string_view got, const char* want) { return word4(got) == word4(want); }

bool words(const Stmt& st, std::initializer_list<const char*> w) {
  int k = 1;
  for (const char* x : w) {
    if (x != nullptr && !is_word(st.word(k), x)) return false;
    ++k;
  }
  return true;
}

std::string_view value_text(const Stmt& st) {
  const std::string_view v = st.value();
  return v.data() ? v : std::string_view(st.text, 0);
}

// The value without leading blanks, in upper case, into a field.
void word_value(const Stmt& st, char* out, flen n) {
  char tmp[80];
  const std::string_view v = value_text(st);
  QVM_LTRIM(tmp, sizeof tmp, v.data(), v.size());
  QVM_UPPER(out, n, tmp, sizeof tmp);
}

// An error box: "Reading "<file>" configuration file." (omitted when
// reading is false), the lines; one error counted in ierr.
void box(Ctx& c, std::initializer_list<std::string_view> lines, bool reading = true, bool count = true) {
  FLine rl;
  rl.a("  Reading \"").a(ftrim(c.st.file, sizeof c.st.file)).a("\" configuration file.");
  BoxSpec spec;
  if (reading) spec.reading = rl.view();
  msgbox(*c.a.LUSTD, *c.a.LUERR, spec, lines);
  if (count) c.ierr += 1;
}

std::string_view n6(char* buf, fint line) { return line6(buf, line); }

// "<prefix><n>" and "<prefix>"<text>"<suffix>".
struct Lines {
  FLine l[6];
  int n = 0;
  Lines& numbered(std::string_view prefix, const Stmt& st) {
    char b[8];
    l[n++].a(prefix).a(n6(b, st.line));
    return *this;
  }
  Lines& quoted(std::string_view prefix, std::string_view what, std::string_view suffix = {}) {
    l[n++].a(prefix).a("\"").a(what).a("\"").a(suffix);
    return *this;
  }
  Lines& line(std::string_view s) {
    l[n++].a(s);
    return *this;
  }
};

void box(Ctx& c, Lines& t) {
  std::string_view v[6];
  for (int i = 0; i < t.n; ++i) v[i] = t.l[i].view();
  FLine rl;
  rl.a("  Reading \"").a(ftrim(c.st.file, sizeof c.st.file)).a("\" configuration file.");
  BoxSpec spec;
  spec.reading = rl.view();
  msgbox(*c.a.LUSTD, *c.a.LUERR, spec, v, static_cast<flen>(t.n));
  c.ierr += 1;
}

std::string_view text_field(const Stmt& st) { return ftrim(st.txt()); }

// The three YES/NO options.  0 no, 1 yes, -1 neither (box written).
int yes_no(Ctx& c, std::string_view badline) {
  word_value(c.st, c.answer, sizeof c.answer);
  if (c.answer[0] == 'Y') return 1;
  if (c.answer[0] == 'N') return 0;
  Lines t;
  t.numbered(badline, c.st).quoted("  in field ", text_field(c.st), ".").line("  Valid options are YES or NO.");
  box(c, t);
  return -1;
}

void rate_var_box(Ctx& c) {
  Lines t;
  t.line("  Unrecognized REACTION RATE VARIABLES or").line("   REACTION COEFFICIENT VARIABLES statement");
  t.numbered("  on line ", c.st).quoted("  ", text_field(c.st)).line("  Valid arguments are \"ALL\" or \"NONE\".");
  box(c, t);
}

// "ALL ", "NONE", "SOME" into one option word.
void all_none_some(Ctx& c, fint word) {
  const std::string_view v(c.value, 4);
  if (v == "ALL ") c.a.KINOPT(word) = 73;
  else if (v == "NONE") c.a.KINOPT(word) = 71;
  else if (v == "SOME") c.a.KINOPT(word) = 72;
  else rate_var_box(c);
}

void scaling_radical(Ctx& c) {
  // Room for two names, so that a second name shows.
  static char names[2][LEN_COMPNAME];
  fblank(&names[0][0], sizeof names);
  const fint maxn = 2;
  fint count = 0;
  QVM_READNAME(&c.st.unit, c.st.text, &c.st.len, &c.st.line, &c.st.a, &c.st.b, &names[0][0], &count, &maxn, &c.ierr,
               80, LEN_COMPNAME);
  if (count != 1) box(c, {"  Only one component name permitted in scaling", "  radical statement."});
  fint lerr = 0, id = 0;
  QVM_COMPLOAD(names[0], &id, &lerr, LEN_COMPNAME);
  if (lerr != 0) {
    FLine l1;
    l1.a("  Invalid component name \"").a(ftrim(names[0], LEN_COMPNAME)).a("\" specified.");
    box(c, {l1.view(), "  Check the QVM property file for valid components ", "  and correct spellings."});
  }
  c.r.scalrad = id;
}

void unit_box(Ctx& c, std::string_view head, std::string_view field, std::string_view last) {
  Lines t;
  t.numbered(head, c.st).quoted("  in field ", field, ".").line(last);
  box(c, t);
}

// The unit of the rate driving forces: a pressure unit, or a concentration
// written as amount per volume, kept as the index of its inverse.
void driving_force_unit(Ctx& c) {
  constexpr std::string_view bad = "  Invalid Reaction Driving Force unit on line ";
  constexpr std::string_view check = "  Check the QVM manual for valid units.";
  fint e = 0, idx = 0, cls = 0;
  QVM_EUCINDEX(c.value, &idx, &e, sizeof c.value);
  const flen n = flen_trim(c.value, sizeof c.value);
  if (e == 0) {
    QVM_EUCCLASS(&idx, &cls, &e);
    if (e == 0 && cls == c.pres_cls) {
      c.a.KINUNIT(1) = idx;
      c.a.KINOPT(14) = 265;
      return;
    }
    unit_box(c, bad, {c.value, sizeof c.value}, check);
    return;
  }
  flen p = 0;
  for (flen i = 0; i < n; ++i)
    if (c.value[i] == '/') p = i + 1;
  if (p == 0) {
    unit_box(c, bad, {c.value, n}, check);
    return;
  }
  char copy[40];
  std::memcpy(copy, c.value, sizeof copy);
  fblank(c.value, sizeof c.value);
  const flen after = n - p;
  std::memcpy(c.value, copy + p, after);
  c.value[after] = '/';
  std::memcpy(c.value + after + 1, copy, p - 1);
  e = 0;
  QVM_EUCINDEX(c.value, &idx, &e, sizeof c.value);
  QVM_EUCCLASS(&idx, &cls, &e);
  if (e == 0 && cls == c.molvol_cls) {
    c.a.KINUNIT(2) = idx;
    c.a.KINOPT(14) = 264;
    return;
  }
  unit_box(c, bad, {copy, n}, check);
}

void reference_temperature(Ctx& c) {
  char label[16];
  fint thost = 0, tcls = 0;
  QVM_EUCDEF("F", label, &thost, &c.ierr, 1, sizeof label);
  QVM_EUCCLASS(&thost, &tcls, &c.ierr);
  char unit[16];
  fblank(unit, sizeof unit);
  const fint one = 1;
  QVM_RDPAREN(c.st.text, &c.st.line, &c.st.c, &c.st.d, unit, &one, &c.ierr, 80, sizeof unit);
  fint src = thost;
  if (flen_trim(unit, sizeof unit) > 0) {
    fint e = 0, cls = 0;
    src = 0;
    QVM_EUCINDEX(unit, &src, &e, sizeof unit);
    QVM_EUCCLASS(&src, &cls, &e);
    if (e != 0 || cls != tcls)
      unit_box(c, "  Invalid temperature units on line ", text_field(c.st), "  Check the QVM manual for valid units.");
  }
  if (src < 1) return;
  const std::string_view v = value_text(c.st);
  const freal t = QVM_ATOD(v.data(), v.size());
  freal out = t;
  QVM_EUCX(&src, &thost, &t, &out, &c.ierr);
  *c.a.TKREF = out;
}

void power_threshold(Ctx& c) {
  char unit[16];
  fblank(unit, sizeof unit);
  const fint one = 1;
  QVM_RDPAREN(c.st.text, &c.st.line, &c.st.c, &c.st.d, unit, &one, &c.ierr, 80, sizeof unit);
  const std::string_view v = value_text(c.st);
  const freal eps = QVM_ATOD(v.data(), v.size());
  // The smoothed powers divide by the threshold.
  if (!(eps > 0.0) || !std::isfinite(eps)) {
    Lines t;
    t.numbered("  Invalid POWER FUNCTION APPROX THRESHOLD on line ", c.st).quoted("  in field ", text_field(c.st));
    t.line("  The threshold must be a positive number.");
    box(c, t);
    return;
  }
  EPSPOW = eps;
}

// ---- numeric rows --------------------------------------------------------

// The rows of one parameter statement, read from the statement's unit.
struct Rows {
  Ctx& c;
  bool failed = false;

  void fail(fint ioerr, fint lines) {
    failed = true;
    Stmt& st = c.st;
    // The box names the last line read successfully; the count goes on
    // past every line the read consumed, so later line numbers stay right.
    const fint shown = ioerr < 0 ? st.line + lines : st.line + (lines > 0 ? lines - 1 : 0);
    char b[8];
    FLine l3;
    l3.a("  \"").a(ftrim(st.file, sizeof st.file)).a("\" configuration file, line ").a(n6(b, shown));
    if (ioerr < 0) {
      box(c, {"  Unexpected end of file while", "  reading kinetic parameters from", l3.view()}, false);
    } else {
      box(c, {"  Reading kinetic parameters from", l3.view()}, false);
    }
    st.line += lines;
  }

  // Passes over one line.
  bool skip() {
    if (failed) return false;
    const fint zero = 0;
    fint lines = 0, e = 0;
    double dummy = 0.0;
    KRXIO_READD(&c.st.unit, &zero, &dummy, &lines, &e);
    if (e != 0) {
      fail(e, lines);
      return false;
    }
    c.st.line += lines;
    return true;
  }

  // One row of nint leading integers (read and not used) and nreal reals.
  bool row(int nint, int nreal, freal* out) {
    if (failed) return false;
    double v[6] = {};
    const fint n = nint + nreal;
    fint lines = 0, e = 0;
    KRXIO_READD(&c.st.unit, &n, v, &lines, &e);
    if (e == 0) {
      // The leading fields are integers.
      for (int k = 0; k < nint; ++k)
        if (!(std::fabs(v[k]) < 9.0e15) || v[k] != std::floor(v[k])) e = 2;
    }
    if (e != 0) {
      fail(e, lines);
      return false;
    }
    c.st.line += lines;
    for (int k = 0; k < nreal; ++k)
      if (out) out[k] = v[nint + k];
    return true;
  }
};

fint clamp_count(fint n, fint hi) { return n < 0 ? 0 : (n > hi ? hi : n); }

// The reversible reactions (m) and those whose rate constant has a
// temperature power (t) among the integrated reactions filed so far.
void counts(const KinCfg& a, fint& m, fint& t) {
  m = t = 0;
  const fint nrxn = clamp_count(*a.NRXN, MAX_INT_RXN);
  for (fint i = 1; i <= nrxn; ++i) {
    if (a.RXNREC(5, i) != 0) ++m;
    if (a.RXNREC(7, i) == 2) ++t;
  }
}

bool eql_rows(Rows& rw, KinCfg& a, bool multipliers) {
  const fint neql = clamp_count(*a.NEQL, MAX_EQL_RXN);
  if (*a.NEQL <= 0) return true;
  if (!rw.skip() || !rw.skip()) return false;
  freal v[4];
  for (fint j = 1; j <= *a.NEQL; ++j) {
    if (!rw.row(2, 4, v)) return false;
    if (j <= neql)
      for (fint w = 1; w <= 4; ++w) a.KEQCOFE(w + 4 * (j - 1)) = v[w - 1];
  }
  if (!multipliers) return true;
  if (!rw.skip()) return false;
  for (fint j = 1; j <= *a.NEQL; ++j) {
    if (!rw.row(1, 1, v)) return false;
    if (j <= neql) *a.KEQMULE = v[0];
  }
  return true;
}

bool texp_rows(Rows& rw, KinCfg& a, fint t) {
  if (t <= 0) return true;
  if (!rw.skip() || !rw.skip()) return false;
  for (fint k = 1; k <= t; ++k)
    if (!rw.row(1, 1, &a.RXNTEXP(k))) return false;
  return true;
}

void kinetic_parameter_data(Ctx& c) {
  KinCfg& a = c.a;
  Rows rw{c};
  fint m = 0, t = 0;
  counts(a, m, t);
  if (!rw.skip()) return;
  const fint nrxn = clamp_count(*a.NRXN, MAX_INT_RXN);
  for (fint i = 1; i <= nrxn; ++i) {
    freal v[2];
    if (!rw.row(1, 2, v)) return;
    a.RXNLNA(i) = v[0];
    a.RXNEA(i) = v[1];
  }
  if (m > 0) {
    if (!rw.skip() || !rw.skip()) return;
    for (fint j = 1; j <= m; ++j)
      if (!rw.row(2, 4, &a.KEQCOF(1, j))) return;
    if (!rw.skip()) return;
    for (fint j = 1; j <= m; ++j)
      if (!rw.row(1, 1, &a.KEQMUL(j))) return;
  }
  if (!eql_rows(rw, a, true)) return;
  if (!texp_rows(rw, a, t)) return;
  if (!rw.skip()) return;
  a.KINOPT(5) = 1;
}

void equilibrium_coefficients(Ctx& c) {
  KinCfg& a = c.a;
  Rows rw{c};
  fint m = 0, t = 0;
  counts(a, m, t);
  if (!rw.skip()) return;
  for (fint j = 1; j <= m; ++j)
    if (!rw.row(2, 4, &a.KEQCOF(1, j))) return;
  if (!eql_rows(rw, a, false)) return;
  texp_rows(rw, a, t);
}

// A statement handed to the user-kinetics or activity-class handler.
template <class H>
void hand_on(Ctx& c, fint& accepted, H handler) {
  fint flag = 0;
  accepted = kTrue;
  handler(c.a, c.r, c.st, accepted, flag);
  if (flag != 0) c.ierr += 1;
}

}  // namespace

void KPARSTMT(KinCfg& a, Reader& r, Stmt& st, fint& accepted, fint& ierr) {
  Ctx c{a, r, st, ierr, {}, {}};
  // The quantity classes of the kinetic data units.
  {
    char label[16];
    struct { const char* name; flen n; fint* cls; } const refs[] = {
        {"Psia", 4, &c.pres_cls}, {"m3/Kmol", 7, &c.molvol_cls}, {"S", 1, &c.time_cls}};
    for (const auto& ref : refs) {
      fint idx = 0;
      QVM_EUCDEF(ref.name, label, &idx, &ierr, ref.n, sizeof label);
      QVM_EUCCLASS(&idx, ref.cls, &ierr);
    }
  }

  if (is_word(st.word(1), "USER")) {
    hand_on(c, accepted, USRSTMT);
    return;
  }
  accepted = kTrue;
  word_value(st, c.value, sizeof c.value);
  const std::string_view v(c.value, sizeof c.value);

  if (words(st, {"PSEU", "STEA", "STAT"})) {
    const int yn = yes_no(c, "  Invalid PSEUDO STEADY STATE option on line ");
    if (yn >= 0) a.KINOPT(2) = yn == 1 ? 21 : 20;
  } else if (words(st, {"DYNA", "EQUI", kBlank})) {
    const int yn = yes_no(c, "  Invalid option on line ");
    if (yn == 1) a.KINOPT(2) = 22;
    else if (yn == 0 && a.KINOPT(2) == 22) a.KINOPT(2) = 20;
  } else if (words(st, {"MICR", "REVE", kBlank})) {
    const int yn = yes_no(c, "  Invalid option on line ");
    if (yn >= 0) a.KINOPT(1) = yn;
  } else if (words(st, {"SCAL", "RADI", kBlank})) {
    scaling_radical(c);
  } else if (words(st, {"RATE", "CONS", "CALC", "METH"})) {
    if (v.substr(0, 4) == "STAN") {
      a.KINOPT(13) = 131;
    } else if (v.substr(0, 4) == "REFE") {
      a.KINOPT(13) = 132;
    } else {
      Lines t;
      t.numbered("  Invalid option on line ", st).quoted("  in field ", text_field(st), ".");
      t.line("  Valid options are STANDARD or REFERENCE.");
      box(c, t);
    }
  } else if (words(st, {"REAC", "RATE", "VARI"})) {
    all_none_some(c, 7);
  } else if (words(st, {"REAC", "COEF", "VARI"})) {
    all_none_some(c, 8);
  } else if (words(st, {"REAC", "DRIV", "FORC", "VARI"})) {
    if (v.substr(0, 3) == "ALL") a.KINOPT(10) = 73;
    else if (v.substr(0, 4) == "NONE") a.KINOPT(10) = 71;
    else rate_var_box(c);
  } else if (words(st, {"NET ", "GENE", "VARI"})) {
    box(c, {"  Net Generation Variable option is NOT currently supported", "  It is ignored."}, true, false);
    a.KINOPT(9) = 1;
  } else if (words(st, {"REAC", "DRIV", "FORC", "UNIT"})) {
    driving_force_unit(c);
  } else if (words(st, {"ACTI", "ENER", "TEMP", "UNIT"})) {
    if (feq(v, "K") || feq(v, "R")) {
      fint e = 0, idx = 0;
      QVM_EUCINDEX(c.value, &idx, &e, sizeof c.value);
      a.KINUNIT(3) = idx;
    } else {
      unit_box(c, "  Invalid Activation Energy Temperature unit on line ", ftrim(v), "  Valid units are K or R");
    }
  } else if (words(st, {"RATE", "CONS", "TIME", "SCAL"})) {
    fint e = 0, idx = 0, cls = 0;
    QVM_EUCINDEX(c.value, &idx, &e, sizeof c.value);
    QVM_EUCCLASS(&idx, &cls, &e);
    if (e == 0 && cls == c.time_cls)
      a.KINUNIT(4) = idx;
    else
      unit_box(c, "  Invalid Rate Constant Time Scale on line ", ftrim(v), "  Check the QVM manual for valid units.");
  } else if (words(st, {"RATE", "CONS", "REFE", "TEMP"})) {
    reference_temperature(c);
  } else if (words(st, {"POWE", "FUNC", "APPR", "METH"})) {
    if (v.substr(0, 4) == "STAN") {
      a.KINOPT(15) = 321;
    } else if (v.substr(0, 4) == "ADVA") {
      a.KINOPT(15) = 322;
    } else {
      Lines t;
      t.line("  Unrecognized POWER FUNCTION APPROX METHOD statement").numbered("  on line ", st);
      t.quoted("  ", text_field(st)).line("  Valid arguments are \"STANDARD\", \"ADVANCED\".");
      box(c, t);
    }
  } else if (words(st, {"POWE", "FUNC", "APPR", "THRE"})) {
    power_threshold(c);
  } else if (words(st, {"KINE", "PARA", "DATA"})) {
    kinetic_parameter_data(c);
  } else if (words(st, {"EQUI", "K   ", "COEF"})) {
    equilibrium_coefficients(c);
  } else if (is_word(st.word(1), "ACTI")) {
    hand_on(c, accepted, ACTSTMT);
  } else {
    accepted = kFalse;
  }
}

}  // namespace kinrx

// The configuration pass: entry presets, the unit set-up, the statement
// loop with its fixed test order and fallbacks, and the end of the file.
#include <cstring>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "common/shared_state.h"
#include "config/reader.h"
#include "host/host.h"

namespace kinrx {

// The object is built once, on the first call, and every later call returns the same one. Its
// contents therefore last from one pass to the next, and kincfg_pass has to reset whatever must
// not carry over.
Reader& reader() {
  static Reader r = [] {
    Reader x;
    fblank(x.cfgfile, sizeof x.cfgfile);
    fblank(x.value, sizeof x.value);
    fblank(x.unitfld, sizeof x.unitfld);
    fblank(x.dsname, sizeof x.dsname);
    fblank(x.rptfmtx, sizeof x.rptfmtx);
    fblank(x.sysid, sizeof x.sysid);
    fblank(x.thermwork, sizeof x.thermwork);
    fblank(x.st.file, sizeof x.st.file);
    // The rows of words lie next to each other in memory, so one call from the first letter covers
    // all of them.
    fblank(&x.st.words[0][0], sizeof x.st.words);
    fblank(x.st.text, sizeof x.st.text);
    return x;
  }();
  return r;
}

std::string_view cfg_name(const KinCfg& a) { return ftrim(a.CFGNAME.p, a.CFGNAME.len); }

std::string_view line6(char* out, fint line) { return fmt_i(out, 7, line, 6); }

namespace {

// "  Reading "<CFGNAME>" configuration file."
struct ReadingLine {
  char buf[160];
  std::string_view text;
  explicit ReadingLine(const KinCfg& a) {
    FLine l;
    l.a("  Reading \"").a(cfg_name(a)).a("\" configuration file.");
    // A long configuration name is cut here so that the copy stays inside the 160 characters of
    // buf.
    const flen n = l.size() < sizeof buf ? l.size() : sizeof buf;
    std::memcpy(buf, l.view().data(), n);
    // text points into this object's own buf. A copied ReadingLine would still refer to the buffer
    // of the original, so keep it as a local that outlives its use.
    text = {buf, n};
  }
};

void cfg_box(KinCfg& a, std::string_view header, std::initializer_list<std::string_view> lines, bool reading) {
  // Built even when reading is false. It stands at function scope because spec.reading only refers
  // to its text, which must still exist when msgbox runs.
  ReadingLine rl(a);
  BoxSpec spec;
  spec.header = header;
  if (reading) spec.reading = rl.text;
  msgbox(*a.LUSTD, *a.LUERR, spec, lines);
}

}  // namespace

// Counts the error before showing it. The count is what makes kincfg_pass skip the end-of-read
// step; cfg_warning shows the same kind of box but leaves NERR alone.
void cfg_error(KinCfg& a, std::initializer_list<std::string_view> lines) {
  *a.NERR += 1;
  cfg_box(a, BOX_ERROR, lines, true);
}

void cfg_warning(KinCfg& a, std::initializer_list<std::string_view> lines) { cfg_box(a, BOX_WARNING, lines, true); }

namespace {

// One test of the statement order.  A word is not compared when it is
// null, must be four blanks when it is "", and is compared on its first
// letters only when it ends with '*'.
struct Test {
  const char* w[4];
  // Called when all four words pass; the Next value it returns tells the loop in kincfg_pass
  // whether to go on reading, stop reading or leave the pass.
  Handler h;
};

constexpr const char* B = "";        // blank word
constexpr const char* N = nullptr;   // not compared

// The first row that fits wins, so a broad row placed above a narrower one would hide it. A B in
// third place rejects a statement that has a third word, while N lets anything stand there: REAC
// VOLU accepts any third word, REAC LENG accepts none.
const Test kTests[] = {
    {{"MODE", "TYPE", B, N}, stmt::model_type},
    {{"TITL", B, B, N}, stmt::title},
    {{"SYST", "DATA", "SET ", N}, stmt::system_data_set},
    {{"MODE", "SUPP", "DERI", N}, stmt::model_derivs},
    {{"REAC", "GEOM", B, N}, stmt::reactor_geometry},
    {{"SCAL", "OPTI", B, N}, stmt::scaling_option},
    {{"CONC", "SCAL", "FACT", N}, stmt::conc_scale_factor},
    {{"HEAT", "BALA", B, N}, stmt::heat_balance},
    {{"CALC", "EFFE", "TEMP", N}, stmt::calc_effective_temp},
    {{"CALC", "CATA", "SURF", "TEMP"}, stmt::calc_surface_temp},
    {{"HEAT", "OF  ", "REAC", "CALC"}, stmt::heat_of_reaction},
    {{"HEAT", "TRAN", "COEF", "PARA"}, stmt::htc_params},
    {{"CATA", "SHAP", B, N}, stmt::catalyst_shape},
    {{"COKE", "EFFE", B, N}, stmt::coke_effect},
    {{"REAC", "CLAS", B, N}, stmt::reactor_class},
    {{"REAC", "PHAS", B, N}, stmt::reactor_phase},
    {{"REAC", "LENG", B, N}, stmt::reactor_length},
    {{"REAC", "DIAM", B, N}, stmt::reactor_diameter},
    {{"REAC", "INSI", "DIAM", N}, stmt::inside_diameter},
    {{"REAC", "OUTS", "DIAM", N}, stmt::outside_diameter},
    {{"REAC", "VOLU", N, N}, stmt::reactor_volume},
    {{"DEFA", "REAC", "TYPE", N}, stmt::default_reaction_type},
    {{"VOID", "FRAC", B, N}, stmt::void_fraction},
    {{"EFFE", "CATA", "DIAM", N}, stmt::eff_catalyst_diameter},
    {{"CATA", "PART", "DENS", N}, stmt::catalyst_density},
    {{"KINE", "PARA", "SOUR", N}, stmt::kinetic_param_source},
    {{"STRE", "CONC", "TYPE", N}, stmt::stream_conc_type},
    {{"CONC", "VARI", "TYPE", N}, stmt::conc_var_type},
    {{"DEBU", "LEVE", B, N}, stmt::debug_level},
    {{"ENFO", "ATOM", "BALA", N}, stmt::enforce_atom_balance},
    {{"LMTD", "METH", B, N}, stmt::lmtd_method},
    {{"REPO", "INTE", B, N}, stmt::report_interval},
    {{"REPO", "FORM", B, N}, stmt::report_format},
    {{"RECO", "SPLI", "PLAC", N}, stmt::reco_spline_placement},
    {{"RECO", "MODE", "NAME", N}, stmt::reco_model_name},
    {{"DEFA", "REAC", "CLAS", N}, stmt::default_reaction_class},
    {{"POWE", "FUNC", "APPR", "METH"}, stmt::power_func_method},
    {{"POWE", "FUNC", "APPR", "THRE"}, stmt::power_func_threshold},
    {{"REAL", "R1  ", B, N}, stmt::real_r1},
    {{"REAL", "R2  ", B, N}, stmt::real_r2},
    {{"REAL", "R3  ", B, N}, stmt::real_r3},
    {{"REAL", "R4  ", B, N}, stmt::real_r4},
    {{"TRAC", "LEVE", B, N}, stmt::trace_level},
    {{"NUMB", "OF*", "SPLI", N}, stmt::number_of_splines},
    {{"SPLI", "POIN", "LOCA", N}, stmt::spline_point_location},
    {{"SPLI", "POLY", "ORDE", N}, stmt::spline_poly_order},
    {{"NUMB", "OF*", "RECO", "SPLI"}, stmt::number_of_reco_splines},
    {{"RECO", "SPLI", "POIN", "LOCA"}, stmt::reco_spline_point_location},
    {{"RECO", "SPLI", "POLY", "ORDE"}, stmt::reco_spline_poly_order},
    {{"REAC", "INCI", "MATR", N}, stmt::reaction_incidence_matrix},
    {{"REAC", "CHEC", "LEVE", N}, stmt::reaction_check_level},
    {{"INTE", "POIN", N, "LOCA"}, stmt::interp_point_location},
    {{"REAC", "COMP", B, N}, stmt::component_list},
    {{"REAC", "MECH", B, N}, stmt::reaction_mechanism},
    {{"FLOW", "RATE", B, N}, stmt::feed_flow_rate},
    {{"TEMP", B, B, N}, stmt::feed_temperature},
    {{"PRES", B, B, N}, stmt::feed_pressure},
    {{"COMP", B, B, N}, stmt::feed_composition},
    {{"INTE", "COMP", B, N}, stmt::interp_components},
    {{"REPO", "PROF", "COMP", N}, stmt::report_profile_components},
    {{"COMP", "PROF", B, N}, stmt::component_profile},
    {{"FILT", "COMP", "PROF", N}, stmt::filter_component_profile},
    {{"GENE", "SPRE", "PROF", N}, stmt::gen_spreadsheet_profile},
    {{"GENE", "ASCI", "KSD ", N}, stmt::gen_ascii_ksd},
    {{"FLOW", "FACT", "OUTL", N}, stmt::flow_factor_outlet},
    {{"MECH", "MODE", B, N}, stmt::mechanism_model},
    {{"MECH", "SUMM", B, N}, stmt::mechanism_summary},
    {{"MODE", "BUIL", "LEVE", N}, stmt::model_build_level},
    {{"COMP", "NAME", "IN  ", "SUMM"}, stmt::comp_names_in_summary},
    {{"CREA", "BINA", "SYST", N}, stmt::create_binary_system},
    {{"SYST", "IDEN", B, N}, stmt::system_identifier},
};
// Stops the build when a row is added or lost by accident; change the number together with the
// table.
static_assert(sizeof kTests / sizeof kTests[0] == 71, "the statement order has 71 tests");

bool word_matches(const char* want, std::string_view got) {
  if (want == nullptr) return true;
  const flen n = std::strlen(want);
  // The star itself is not compared. For "OF*" n is 3, so only the first two letters are tested,
  // and both "OF" and "OFF" match.
  if (n > 0 && want[n - 1] == '*') return got.substr(0, n - 1) == std::string_view(want, n - 1);
  return word4(got) == word4(want);
}

// Scans from the top and leaves a row at its first failing word. A null result sends the statement
// on to the fallbacks.
const Test* find_test(const Stmt& st) {
  for (const Test& t : kTests) {
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) ok = word_matches(t.w[k], st.word(k + 1));
    if (ok) return &t;
  }
  return nullptr;
}

void set_host_char(FStr f, std::string_view s) { fassign(f.p, f.len, s); }

// Step 3 of the entry: the kinetic presets of a pass that loads a slot.
void preset_kinetics(KinCfg& a, Reader& r) {
  // These settings are made only when IMECH is not zero; otherwise kincfg_pass skips this function
  // and the kinetic values already held stay as they are.
  a.KINOPT(7) = a.KINOPT(8) = a.KINOPT(10) = 73;
  *a.NRXDIR = *a.NRXN = *a.NEXT = *a.NEXTCF = *a.NEXGRP = *a.NPSS = *a.NEQL = 0;
  *a.NXRATE = *a.NXK = *a.NACTCL = 0;
  for (fint w = 3; w <= 6; ++w) a.KINOPT(w) = 0;
  for (fint w = 1; w <= 10; ++w) a.SPCPOS(w) = 0;
  a.KDIMS(1) = a.KDIMS(5) = a.KDIMS(6) = 0;
  a.KINOPT(1) = 1;
  a.KINOPT(2) = 20;
  a.KINOPT(9) = 1;
  a.KINOPT(12) = 2;
  a.KINOPT(13) = 131;
  a.KINOPT(14) = 264;
  a.KINOPT(15) = 321;
  // Class numbers start at 0, so this clears MAX_USER_CLASSES + 1 columns.
  for (fint c = 0; c <= MAX_USER_CLASSES; ++c)
    for (fint w = 1; w <= 10; ++w) a.USRCLS(w, c) = 0;
  // Reference temperature: 0 degrees Celsius in the host temperature unit.
  char label[16];
  fint thost = 0, ic = 0, ierr = 0;
  QVM_EUCDEF("F", label, &thost, &ierr, 1, sizeof label);
  ierr = 0;
  QVM_EUCINDEX("C", &ic, &ierr, 1);
  const double zero = 0.0;
  double tk = 0.0;
  ierr = 0;
  // Converts 0 from the Celsius index to the host temperature index found above, so both lookups
  // must come first. With a host unit of F, TKREF becomes 32.
  QVM_EUCX(&ic, &thost, &zero, &tk, &ierr);
  *a.TKREF = tk;
  r.incmat = 0;
  r.scalrad = 0;
  r.kparint = 0;
  r.pssmode = 20;
  for (fint i = 1; i <= MAX_INT_RXN; ++i) {
    a.RXNLNA(i) = 0.0;
    a.RXNEA(i) = 0.0;
    a.KEQCOF(1, i) = 1.0;
    a.KEQCOF(2, i) = 1000.0;
    a.KEQCOF(3, i) = 0.0;
    a.KEQCOF(4, i) = 0.0;
    a.KEQMUL(i) = 100.0;
  }
  a.KEQCOFE(1) = 1.0;
  a.KEQCOFE(2) = 1000.0;
  a.KEQCOFE(3) = 1.0e6;
  a.KEQCOFE(4) = 1.0e9;
  *a.KEQMULE = 100.0;
}

// Step 4: the entry column of the CFGOPT table.
void preset_cfgopt(KinCfg& a) {
  // Pairs of word number and value. Words that are not listed, such as 3 and 27, are left
  // untouched here; word 29 is set later, in kincfg_pass.
  struct { fint w, v; } const entry[] = {
      {1, 5},    {2, 21},  {4, 41},  {5, 51},  {6, 61},   {7, 1},   {8, 1},   {9, 20},  {10, 2},
      {11, 0},   {12, 0},  {13, 0},  {14, -1}, {15, 0},   {16, 161}, {17, 0}, {18, 1},  {19, 195},
      {20, 201}, {21, 1},  {22, 0},  {23, 0},  {24, 0},   {25, -1}, {26, 261}, {28, 1}, {32, 321}};
  for (const auto& e : entry) a.CFGOPT(e.w) = e.v;
}

// Step 7: the report, spline and list presets.
void preset_lists(KinCfg& a, Reader& r) {
  a.NINTC(1) = a.NINTC(2) = 0;
  *a.NINTP = 0;
  for (fint i = 1; i <= MAX_COMPONENTS; ++i) a.PROFCID(i) = 0;
  a.INTPLOC(1) = -1.0;
  set_host_char(a.TITLE, "Kinetic Model");
  *a.DBGLVL = 0;
  fassign(r.sysid, sizeof r.sysid, "NONE");
  static const double loc[5] = {0.0, 0.02, 0.1, 0.55, 1.0};
  *a.NSPL = 4;
  *a.NRSPL = 4;
  const fint maxspl = *a.MAXSPL;
  // Five positions bound the four default intervals. The second limit keeps the writes inside
  // arrays dimensioned by MAXSPL: with MAXSPL = 3 only positions 0 to 3 are stored.
  for (fint i = 0; i <= 4 && i <= maxspl; ++i) {
    a.SPLLOC(i) = loc[i];
    a.RSPLLOC(i) = loc[i];
  }
  // Orders are filled for every slot up to MAXSPL, not just for the default intervals.
  for (fint i = 0; i <= maxspl; ++i) {
    a.SPLORD(i) = 3;
    a.RSPLORD(i) = 3;
  }
  for (fint j = 1; j <= MAX_ACT_CLASSES; ++j)
    for (fint w = 1; w <= ACTTAB_WORDS; ++w) a.ACTTAB(w, j) = 0;
  *a.USRCNT1 = *a.USRCNT2 = *a.USRCNT3 = *a.USRCNT4 = *a.USRCNT5 = *a.USRCNT6 = 0;
  r.dsloaded = false;
  r.dsflag2 = false;
}

// The unit set-up: the host unit of each quantity class the reader reads,
// with its class and conversion factor where later steps need them.
void unit_setup(KinCfg& a, Reader& r) {
  // name is the default unit offered to the host for the quantity. cls and conv choose which
  // further lookups are made: UQ_TEMP gets its class and its conversion, UQ_TIME only its index.
  struct Row {
    UnitQty q;
    const char* name;
    bool cls, conv;
  };
  static const Row rows[] = {
      {UQ_MOLFLOW, "LBMOL/H", true, true}, {UQ_TEMP, "F", true, true},        {UQ_PRES, "Psia", true, true},
      {UQ_MOLENTH, "Kcal/Kmol", false, false}, {UQ_MOLVOL, "m3/Kmol", false, true}, {UQ_MASSFLOW, "LB/H", true, false},
      {UQ_VOLFLOW, "CFM", true, false},     {UQ_DENS, "LB/FT3", true, false},  {UQ_LENGTH, "FT", true, false},
      {UQ_VOLUME, "FT3", true, false},      {UQ_TIME, "S", false, false},
  };
  for (fint w = 1; w <= 5; ++w) {
    a.UNITCNV(w, 1) = 1.0;
    a.UNITCNV(w, 2) = 0.0;
  }
  char label[16];
  for (const Row& row : rows) {
    HostUnit& u = r.units[row.q];
    // The reader outlives the pass, so each entry starts afresh; members the row does not ask for
    // then hold their defaults.
    u = HostUnit{};
    QVM_EUCDEF(row.name, label, &u.index, a.NERR, std::strlen(row.name), sizeof label);
    if (row.cls) QVM_EUCCLASS(&u.index, &u.cls, a.NERR);
    if (row.conv) {
      const fint code = 0, one = 1;
      QVM_EUCCONV(&u.index, &code, &one, &u.factor, &u.offset, a.LUSTD, a.LUERR, a.NERR);
    }
  }
  // The four temperature indices must be known before the scale change at the end of this
  // function, which compares against them.
  fint ierr = 0;
  QVM_EUCINDEX("C", &r.idx_c, &ierr, 1);
  QVM_EUCINDEX("F", &r.idx_f, &ierr, 1);
  QVM_EUCINDEX("K", &r.idx_k, &ierr, 1);
  QVM_EUCINDEX("R", &r.idx_r, &ierr, 1);
  a.KINUNIT(1) = r.units[UQ_PRES].index;
  a.KINUNIT(2) = r.units[UQ_MOLVOL].index;
  // Only this copy moves to an absolute scale. A host unit of F gives R here and C gives K, while
  // r.units[UQ_TEMP] keeps the host unit itself.
  a.KINUNIT(3) = r.units[UQ_TEMP].index;
  a.KINUNIT(4) = r.units[UQ_TIME].index;
  // Kinetic data are stated on absolute temperature scales.
  if (a.KINUNIT(3) == r.idx_c) a.KINUNIT(3) = r.idx_k;
  else if (a.KINUNIT(3) == r.idx_f) a.KINUNIT(3) = r.idx_r;
}

// Serves both the open and the close failure, with verb as the first word of the message. The
// "Reading" line is left out because the message already names the configuration file.
void one_line_box(KinCfg& a, std::string_view verb) {
  *a.NERR += 1;
  FLine l;
  l.a("  ").a(verb).a(" \"").a(cfg_name(a)).a("\" configuration file.");
  cfg_box(a, BOX_ERROR, {l.view()}, false);
}

// The three fallbacks.  True when one of them took the statement.
bool fallbacks(KinCfg& a, Reader& r, Stmt& st) {
  // The trimmed length goes to QVM_GENCFG as an argument of its own. The values at the end of that
  // call are the declared lengths of the character arguments, Fortran style, and must stay in the
  // order of those arguments.
  const fint lname = static_cast<fint>(cfg_name(a).size());
  fint accepted = kFalse;
  QVM_GENCFG(a.CFGNAME.p, &lname, &accepted, st.text, &st.len, &st.line, &st.c, &st.d, &st.a, &st.b,
             &st.words[0][0], a.TITLE.p, r.rptfmtx, a.GENOPT.p, a.LUSTD, a.LUERR, a.NERR, a.CFGNAME.len, 80, 4,
             a.TITLE.len, 8);
  if (ftest(accepted)) return true;
  // Cleared before each fallback so that an answer from the previous one cannot be taken for this
  // one's.
  accepted = kFalse;
  QVM_THERMCFG(a.CFGNAME.p, &accepted, st.text, &st.len, &st.line, &st.c, &st.d, &st.a, &st.b, st.words[0],
               st.words[1], st.words[2], a.THERMO.p, &r.v1, &r.v2, r.thermwork, a.LUSTD, a.LUERR, a.NERR,
               a.CFGNAME.len, 80, 4, 4, 4, 80);
  // Done before the accepted test, so a positive value is stored even if the statement is then
  // passed on to KPARSTMT. kincfg_pass zeroes v1 and v2 at its start, and zero or less leaves
  // THERMO unchanged.
  if (r.v1 > 0) a.THERMO(13) = r.v1;
  if (r.v2 > 0) a.THERMO(14) = r.v2;
  if (ftest(accepted)) return true;
  accepted = kFalse;
  fint ierr = 0;
  KPARSTMT(a, r, st, accepted, ierr);
  // Set whenever KPARSTMT has been called, whether or not it took the statement; kincfg_pass puts
  // the marker at 0 before the loop.
  r.marker = -1;
  // Any nonzero ierr counts as one error, whatever its size, and does not affect whether the
  // statement counts as taken.
  if (ierr != 0) *a.NERR += 1;
  return ftest(accepted);
}

// Reports the statement and counts an error, but does not end the loop, so a single pass can
// report several bad lines.
void invalid_keywords(KinCfg& a, const Stmt& st) {
  char n6[8];
  FLine l1, l2;
  l1.a("  Invalid keywords identified on line ").a(line6(n6, st.line));
  const std::string_view t = st.txt();
  l2.a("  in field \"").a(ftrim(t)).a("\"");
  cfg_error(a, {l1.view(), l2.view(), "  Check the QVM manual for valid keywords."});
}

}  // namespace

// Closes the configuration file of the pass (early returns too, so that the
// next pass can open the unit again).  Returns false when the close failed.
bool kincfg_close(KinCfg& a, Reader& r) {
  // A failed close is also counted in NERR by one_line_box, so a caller may ignore the result and
  // test NERR instead.
  fint ierr = 0;
  QVM_CLOSE(&r.cfgunit, "STATUS=KEEP", &ierr, 11);
  if (ierr != 0) {
    one_line_box(a, "Closing");
    return false;
  }
  return true;
}

// Runs one complete pass: presets, unit set-up, opening the file, the statement loop, closing, and
// finally kincfg_end_of_read if no error was counted. Presets come before the loop so that
// statements can override them. Each return after a successful open must first go through
// kincfg_close.
void kincfg_pass(KinCfg& a) {
  Reader& r = reader();
  Stmt& st = r.st;

  KINSTAMP[0] = KINSTAMP_1;
  KINSTAMP[1] = KINSTAMP_2;
  *a.NERR = 0;
  st.line = 0;
  r.v1 = r.v2 = 0;
  if (*a.IMECH != 0) preset_kinetics(a, r);
  preset_cfgopt(a);
  EPSPOW = 1.0e-4;
  const fint ngen = GENOPT_WORDS;
  QVM_GENINIT(a.TITLE.p, r.rptfmtx, a.GENOPT.p, &ngen, a.TITLE.len, 8);
  r.rxndef[0] = 1;
  r.rxndef[1] = 1;
  r.rxndef[2] = 101;
  r.rxndef[3] = 0;
  r.rxndef[4] = 0;
  r.rxndef[5] = 1;
  // Must follow QVM_GENINIT, which is handed the whole GENOPT array. preset_lists comes after it
  // for the same reason, since it sets TITLE, another argument of that call.
  a.GENOPT(6) = 0;
  preset_lists(a, r);
  // The statement requests and feed units of the previous pass do not
  // carry over.
  r.flowunit = r.compbas = 0;
  r.compunit[0] = r.compunit[1] = r.compunit[2] = 0;
  r.sumreq = r.ksdreq = r.mechfile = r.rxnblock = false;
  // Stays false on every early return; it turns true only after a pass that counted no errors.
  r.end_of_read = false;

  // Reconfiguration model name: the configuration name followed by "n".
  {
    flen n = flen_trim(a.CFGNAME.p, a.CFGNAME.len);
    // A blank name keeps one blank, giving " n". Otherwise trailing blanks are dropped before the
    // letter is added, so "ABC" becomes "ABCn". The cap of 255 below leaves room in buf for that
    // letter.
    if (n == 0 && a.CFGNAME.len > 0) n = 1;
    char buf[256];
    if (n > sizeof buf - 1) n = sizeof buf - 1;
    std::memcpy(buf, a.CFGNAME.p, n);
    buf[n] = 'n';
    fassign(a.RCFGNAME.p, a.RCFGNAME.len, {buf, n + 1});
  }

  QVM_VRNINIT(a.NERR);
  // The file is not open yet, so this return needs no close.
  if (*a.NERR != 0) return;
  unit_setup(a, r);
  for (fint w = 1; w <= THERMO_WORDS; ++w) a.THERMO(w) = -1;
  a.THERMO(2) = 2;
  for (fint w = 1; w <= 6; ++w) a.FEEDSPEC(w) = -9999.0;
  static const double rct[7] = {0.001, 0.1, 0.1, 1.0, 1000.0, 0.5, 0.001};
  for (fint w = 1; w <= 7; ++w) a.RCTPAR(w) = rct[w - 1];
  a.CFGOPT(29) = 291;

  // The unit number is kept in the reader because kincfg_close needs it.
  r.cfgunit = QVM_INT("CFG", 3);
  fint ierr = 0;
  // The last two lengths belong to the literals "cfg" and "STATUS=OLD, READONLY" and must change
  // with them.
  QVM_OPEN(&r.cfgunit, a.CFGDIR.p, a.CFGNAME.p, "cfg", "STATUS=OLD, READONLY", &ierr, a.CFGDIR.len, a.CFGNAME.len,
           3, 20);
  if (ierr != 0) {
    one_line_box(a, "Opening");
    return;
  }
  {
    FLine f;
    f.a(cfg_name(a)).a(".cfg");
    fassign(r.cfgfile, sizeof r.cfgfile, f.view());
  }
  r.marker = 0;
  st.unit = r.cfgunit;
  // Copies the full size of st.file, so r.cfgfile must be at least as large.
  std::memcpy(st.file, r.cfgfile, sizeof st.file);

  for (;;) {
    const fint nwords = 5;
    st.eof = kFalse;
    QVM_KEYWORD(&st.unit, &nwords, &st.words[0][0], &st.eof, st.text, &st.a, &st.b, &st.c, &st.d, &st.h1, &st.h2,
                &st.len, &st.line, a.NERR, 4, 80);
    if (ftest(st.eof)) break;
    if (const Test* t = find_test(st)) {
      const Next next = t->h(a, r, st);
      // A handled statement must not reach the fallbacks. StopReading leaves the loop but still
      // takes the normal end with its error test; any other result closes the file and returns
      // without the end-of-read step.
      if (next == Next::Read) continue;
      if (next == Next::StopReading) break;
      kincfg_close(a, r);
      return;
    }
    if (!fallbacks(a, r, st)) invalid_keywords(a, st);
  }

  // Comes before the NERR test so that a failed close also prevents kincfg_end_of_read.
  kincfg_close(a, r);
  if (*a.NERR > 0) {
    QVM_PAUSE();
    return;
  }
  // Set before the call so that the end-of-read step already sees it as true.
  r.end_of_read = true;
  kincfg_end_of_read(a, r);
}

}  // namespace kinrx

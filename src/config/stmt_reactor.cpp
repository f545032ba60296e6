// Reactor and model statements of the configuration file: model type,
// title, system data set, the option words of the reactor model, reactor
// class and phase, the reactor dimensions, the default reaction type, the
// kinetic parameter source, the concentration bases, the debug level, the
// atom balance and the LMTD method.
#include <cstring>

#include "config/ksd_hook.h"
#include "config/reader.h"
#include "config/stmt_value.h"

namespace kinrx {

using namespace stmtval;

namespace {

// Statement handlers turn the words and numbers of the configuration file into option words,
// reactor dimensions and reader defaults. A keyword is matched by its leading letters against a
// small table, and a dimension passes through one shared unit conversion before it is stored. A
// bad value is normally reported in a box while reading goes on, so one run can show several
// mistakes; system_data_set is the handler that can end the reading. Several handlers write the
// same word, so the order of statements matters and the later one wins. The limits tied to the
// reactor class use the class stored at that moment.
constexpr fint kBubbling = 58;
constexpr fint kTrickle = 57;
constexpr fint kDense = 56;

// "  Invalid option on line <n>" / "  in field "<text>"." / "  Valid options are YES or NO."
void invalid_yes_no(KinCfg& a, const Stmt& st) {
  BoxText t;
  t.numbered("  Invalid option on line ", st).quoted("  in field ", st, ".").line("  Valid options are YES or NO.");
  emit(a, t, Kind::Error);
}

// A YES/NO answer into one CFGOPT word; false when the answer is neither.
bool yes_no(KinCfg& a, Reader& r, const Stmt& st, fint word) {
  const std::string_view v = word_value(r, st);
  // The first letter alone decides, so YES and Y both store 1. Any other letter leaves the option
  // word as it was and hands the reporting to the caller, which picks the box to show.
  if (v[0] == 'Y') a.CFGOPT(word) = 1;
  else if (v[0] == 'N') a.CFGOPT(word) = 0;
  else return false;
  return true;
}

// The four YES/NO statements whose box names the statement.
void yes_no_named(KinCfg& a, Reader& r, const Stmt& st, fint word, std::string_view name) {
  if (!yes_no(a, r, st, word)) unrecognized(a, st, name, Head::StmtBreak, {"  Valid arguments are \"YES\" or \"NO\"."});
}

// One row of a keyword table: the leading letters that identify a word, and the code stored for
// it. Short keys let a user write the word in full or cut it, so MFRA accepts both MFRA and MFRAC.
struct Code {
  std::string_view key;
  fint code;
};

// The code of the first keyword that the value starts with; false when none.
template <flen N>
bool lookup(std::string_view v, const Code (&tab)[N], fint& code) {
  // Rows are tried in table order and the first hit wins, so a key that begins another key would
  // have to stand after the longer one. Without a hit, code is not written, and callers must test
  // the result before they store it.
  for (const Code& c : tab)
    if (starts(v, c.key)) {
      code = c.code;
      return true;
    }
  return false;
}

// The stream concentration basis words.
constexpr Code kBasis[] = {{"MFRA", 261}, {"MOLE", 262}, {"WFRA", 263}, {"MCON", 264}};

// Common to stream_conc_type and conc_var_type, which therefore write the same word 26. WFRAC
// matches WFRA and stores 263; an unknown word is reported and the earlier basis stays.
bool basis(KinCfg& a, Reader& r, const Stmt& st) {
  fint code = 0;
  if (!lookup(word_value(r, st), kBasis, code)) {
    unrecognized(a, st, "STREAM CONCENTRATION TYPE", Head::OnBreak,
                 {"  Valid arguments are \"MFRAC\", \"MOLES\", \"WFRAC\", \"MCONC\"."});
    return false;
  }
  a.CFGOPT(26) = code;
  return true;
}

// The dimension statements: the value with an optional unit of the
// quantity class q, converted into the host's unit of the class.
// True when a value was stored.
bool dimension(KinCfg& a, Reader& r, Stmt& st, UnitQty q, fint word, std::string_view badunit) {
  const HostUnit& host = r.units[q];
  const std::string_view unit = read_unit(a, r, st);
  // Without a unit the value counts as already given in the host's unit, so source and target
  // index are the same in the conversion below.
  fint idx = host.index;
  if (flen_trim(unit) > 0) {
    fint ierr = 0, cls = 0;
    // The host's index is cleared before the lookup, so that a unit name left unresolved cannot
    // pass for the host's own unit.
    idx = 0;
    QVM_EUCINDEX(r.unitfld, &idx, &ierr, sizeof r.unitfld);
    QVM_EUCCLASS(&idx, &cls, &ierr);
    r.unitidx = idx;
    r.unitcls = cls;
    // A unit can be known and still belong to another quantity, such as a volume unit on a length,
    // so the class is compared as well as the error code.
    if (ierr != 0 || cls != host.cls) {
      BoxText t;
      t.numbered(badunit, st).quoted("  in field ", st, ".").line("  Check the QVM manual for valid units.");
      emit(a, t, Kind::Error);
    }
  }
  // Without a usable unit index nothing is converted, and the dimension keeps its earlier value.
  // The false result tells reactor_diameter not to copy it.
  if (idx <= 0) return false;
  const freal x = real_value(st);
  // The result starts as the input, so y holds a defined value even if the conversion does not
  // write it.
  freal y = x;
  QVM_EUCX(&idx, &host.index, &x, &y, a.NERR);
  a.RCTPAR(word) = y;
  return true;
}

constexpr std::string_view kLengthBox = "  Invalid length units on line ";

}  // namespace

namespace stmt {

Next model_type(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  fassign(st.text, sizeof st.text, v);
  // Two spellings are accepted. Any other type is an error, yet reading continues so that later
  // statements are still checked.
  if (starts(v, "KINE") || starts(v, "EORXR")) return Next::Read;
  BoxText t;
  t.quoted("  The model type is specified as ", st, " ").line("  but an EORXR model was called.");
  emit(a, t, Kind::Error);
  return Next::Read;
}

Next title(KinCfg& a, Reader&, Stmt& st) {
  fassign(a.TITLE, st.value());
  return Next::Read;
}

Next system_data_set(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  fassign(r.dsname, sizeof r.dsname, v);
  flen n = flen_trim(v);
  // Names count to eight characters, both in the comparison and in the slot: ABCDEFGHIJ is looked
  // up and stored as ABCDEFGH.
  if (n > 8) n = 8;
  const std::string_view name = v.substr(0, n);
  if (n == 0) {
    // A blank name would match an empty slot 1 and pass for a loaded set.
    BoxText t;
    t.numbered("  No SYSTEM DATA SET name given on line ", st).quoted("  in field ", st, ".");
    emit(a, t, Kind::Error);
    return Next::Read;
  }
  // Slot 1 alone is compared. If it already holds this name, the read is skipped and the slot
  // number is set to 1; otherwise the set is loaded into the slot given by IMECH.
  const std::string_view held = ftrim(a.MECHNAM(1), a.MECHNAM.len);
  if (held != name) {
    const fint slot = *a.IMECH;
    // The slot number comes from the host and is checked before it is used as an index. Zero means
    // no slot is left; a number outside the array gets its own message. Both end the reading.
    if (slot == 0 || !a.MECHNAM.in(slot)) {
      BoxText t;
      t.add().a("  Cannot load mechanism data set: \"").a(name).a("\"");
      char m3[8];
      if (slot == 0) {
        t.line("  insufficient mechanism data slots.");
        t.add().a("  Increase MAX_MECH parameter to ").a(i3(m3, 1));
      } else {
        // A slot the host does not have: nothing may be stored there.
        char m6[8];
        t.add().a("  mechanism data slot ").a(fmt_i(m6, sizeof m6, slot, 6)).a(" is not one of 1 to ").a(
            i3(m3, a.MECHNAM.n)).a(".");
      }
      emit(a, t, Kind::Error, true);
      return Next::StopReading;
    }
    fassign(a.MECHNAM(slot), a.MECHNAM.len, name);
    fint ierr = 0;
    KSDRDWR(a, r, 1, ierr);
    // A failed load adds its count to the host's error total and leaves before the options below
    // are switched to the data set.
    if (ierr != 0) {
      *a.NERR += ierr;
      return Next::Return;
    }
  } else {
    *a.IMECH = 1;
  }
  // Reached both after a fresh load and when the set was already held. The 62 is the code that
  // DATA gives in kinetic_param_source, so a later statement of that kind can still replace it.
  a.CFGOPT(6) = 62;
  a.CFGOPT(12) = 1;
  a.KINOPT(5) = 1;
  r.dsloaded = true;
  r.dsflag2 = true;
  return Next::Read;
}

Next model_derivs(KinCfg& a, Reader& r, Stmt& st) {
  if (!yes_no(a, r, st, 8)) invalid_yes_no(a, st);
  return Next::Read;
}

Next reactor_geometry(KinCfg& a, Reader& r, Stmt& st) {
  static constexpr Code tab[] = {{"SIMP", 21}, {"VARI", 22}};
  fint code = 0;
  if (lookup(word_value(r, st), tab, code)) a.CFGOPT(2) = code;
  else unrecognized(a, st, "REACTOR GEOMETRY", Head::OneLine, {"  Valid arguments are \"SIMPLE\" or \"VARIABLE\"."});
  return Next::Read;
}

Next scaling_option(KinCfg& a, Reader& r, Stmt& st) {
  // This is the same word that conc_scale_factor writes: STIF stores 6, exactly as a scale factor
  // of 6 would.
  static constexpr Code tab[] = {{"DEFA", 0}, {"STIF", 6}, {"NONS", 0}};
  fint code = 0;
  if (lookup(word_value(r, st), tab, code)) a.KINOPT(6) = code;
  else unrecognized(a, st, "SCALING OPTION", Head::OneLine, {"  Valid arguments are \"DEFAULT\"."});
  return Next::Read;
}

Next conc_scale_factor(KinCfg& a, Reader&, Stmt& st) {
  fint k = int_value(st);
  // Out-of-range factors are pulled to the nearest limit without a message: -3 becomes 0 and 12
  // becomes 8.
  if (k < 0) k = 0;
  if (k > 8) k = 8;
  a.KINOPT(6) = k;
  return Next::Read;
}

Next heat_balance(KinCfg& a, Reader& r, Stmt& st) {
  // Several words share a code, for example ADIA and FLUX both give 41. Four letters are needed
  // because NONA and NONI differ only in the last one.
  static constexpr Code tab[] = {{"NONA", 41}, {"ADIA", 41}, {"FLUX", 41}, {"ISOT", 42},
                                 {"NONI", 42}, {"TEMP", 42}, {"RADI", 43}};
  fint code = 0;
  if (lookup(word_value(r, st), tab, code)) {
    a.CFGOPT(4) = code;
  } else {
    unrecognized(a, st, "HEAT BALANCE", Head::OneLine,
                 {"  Valid arguments are \"NONADIABATIC\", \"ADIABATIC\", ",
                  "                      \"NONISOTHERMAL\", \"ISOTHERMAL\",",
                  "                      \"FLUX DRIVEN\", \"TEMPERATURE DEIVEN\"",
                  "                      \"RADIENT\"."});
  }
  // The class recorded so far limits the heat balance.
  const fint cls = a.CFGOPT(5);
  // This check also runs after an unrecognized word, on the value the option already had. With
  // class 58, ADIABATIC first stores 41, then is replaced by 42 with a warning. The class
  // statement has to come first for the limit to apply.
  if (cls == kBubbling && a.CFGOPT(4) != 42) {
    a.CFGOPT(4) = 42;
    BoxText t;
    t.line("  Only \"ISOTHERMAL\" is allowed in HEAT BALANCE").line("  for Bubbling Fluized Bed Reactor");
    t.numbered("  on line ", st).quoted("  ", st).line("").line("  It has been changed to \"ISOTHERMAL\" to continue.");
    emit(a, t, Kind::Warning);
  } else if (cls == kDense && a.CFGOPT(4) == 43) {
    // The dense bed refuses code 43 alone; 41 and 42 pass through unchanged.
    a.CFGOPT(4) = 42;
    BoxText t;
    t.line("  \"RADIANT\" is NOT allowed in HEAT BALANCE").line("  for Dense Fluized Bed Reactor");
    t.numbered("  on line ", st).quoted("  ", st).line("").line("  It has been changed to \"ISOTHERMAL\" to continue.");
    emit(a, t, Kind::Warning);
  }
  return Next::Read;
}

Next calc_effective_temp(KinCfg& a, Reader& r, Stmt& st) {
  yes_no_named(a, r, st, 14, "CALCULATE EFFECTIVE TEMPERATURE");
  return Next::Read;
}

Next calc_surface_temp(KinCfg& a, Reader& r, Stmt& st) {
  yes_no_named(a, r, st, 14, "CALCULATE EFFECTIVE TEMPERATURE");
  return Next::Read;
}

Next heat_of_reaction(KinCfg& a, Reader& r, Stmt& st) {
  yes_no_named(a, r, st, 15, "HEAT OF REACTION CALCULATION");
  return Next::Read;
}

Next htc_params(KinCfg& a, Reader& r, Stmt& st) {
  yes_no_named(a, r, st, 17, "HEAT TRANSFER COEFFICIENT PARAMETERS");
  return Next::Read;
}

Next catalyst_shape(KinCfg& a, Reader& r, Stmt& st) {
  static constexpr Code tab[] = {{"SPHE", 161}, {"CYLI", 162}, {"RASC", 163}, {"USER", -160}};
  fint code = 0;
  if (lookup(word_value(r, st), tab, code)) a.CFGOPT(16) = code;
  else
    unrecognized(a, st, "CATALYST SHAPE", Head::OneLine,
                 {"  Valid arguments are \"SPHERICAL\", \"CYLINDRICAL\"",
                  "                      \"RASCHIG\", \"USERDEFINED\""});
  return Next::Read;
}

Next coke_effect(KinCfg& a, Reader& r, Stmt& st) {
  static constexpr Code tab[] = {{"HEAT", 331}, {"ALL", 332}};
  fint code = 0;
  if (lookup(word_value(r, st), tab, code)) a.CFGOPT(33) = code;
  else unrecognized(a, st, "COKE EFFECT", Head::StmtBreak, {"  Valid arguments are \"HEATONLY\" or \"ALL\"."});
  return Next::Read;
}

Next reactor_class(KinCfg& a, Reader& r, Stmt& st) {
  // A reactor class brings its own defaults for other options, kept together in one row. The zero
  // rule covers basis, phase and kin12; hete is stored even when it is 0.
  struct Row {
    std::string_view key;
    fint cls, hete, basis, phase, kin12;  // 0: word not set
  };
  static constexpr Row tab[] = {
      {"OPEN", 51, 0, 0, 0, 0},   {"PACK", 52, 1, 0, 0, 0},     {"DENS", kDense, 1, 0, 0, 0},
      {"BUBB", kBubbling, 1, 261, 0, 0}, {"CSTR", 54, 0, 0, 292, 2}, {"TRIC", kTrickle, 1, 261, 293, 0},
  };
  const std::string_view v = word_value(r, st);
  for (const Row& row : tab) {
    if (!starts(v, row.key)) continue;
    a.CFGOPT(5) = row.cls;
    // The default reaction type is held twice, here and in rxndef[6], and both must change
    // together because default_reaction_type restores one from the other.
    a.CFGOPT(30) = row.hete;
    r.rxndef[6] = row.hete;
    // TRIC, for instance, sets class 57, basis 261 and phase 293, while PACK leaves basis and
    // phase as they were. Later statements can override these defaults.
    if (row.basis != 0) a.CFGOPT(26) = row.basis;
    if (row.phase != 0) a.CFGOPT(29) = row.phase;
    if (row.kin12 != 0) a.KINOPT(12) = row.kin12;
    return Next::Read;
  }
  unrecognized(a, st, "REACTOR CLASS", Head::OneLine,
               {"  Valid arguments are \"CSTR\", \"OPEN TUBE\", \"PACKED BED\",",
                "  \"DENSE FLUIDIZED BED\", \"BUBBLING FLUIDIZED BED\",", "  and \"TRICKLE BED\"."});
  return Next::Read;
}

Next reactor_phase(KinCfg& a, Reader& r, Stmt& st) {
  static constexpr Code tab[] = {{"GAS", 291}, {"VAPO", 291}, {"LIQU", 292}, {"VL", 293}};
  fint code = 0;
  // Replaces a phase implied by the class: CSTR sets 292, and a following GAS makes it 291.
  if (lookup(word_value(r, st), tab, code)) a.CFGOPT(29) = code;
  else
    unrecognized(a, st, "REACTOR PHASE", Head::OneLine,
                 {"  Valid arguments are \"LIQUID\", \"VAPOR\" or \"VL\"."});
  return Next::Read;
}

Next reactor_length(KinCfg& a, Reader& r, Stmt& st) {
  dimension(a, r, st, UQ_LENGTH, 1, kLengthBox);
  return Next::Read;
}

Next reactor_diameter(KinCfg& a, Reader& r, Stmt& st) {
  // One diameter for both walls.
  if (dimension(a, r, st, UQ_LENGTH, 2, kLengthBox)) a.RCTPAR(3) = a.RCTPAR(2);
  return Next::Read;
}

Next inside_diameter(KinCfg& a, Reader& r, Stmt& st) {
  dimension(a, r, st, UQ_LENGTH, 2, kLengthBox);
  return Next::Read;
}

Next outside_diameter(KinCfg& a, Reader& r, Stmt& st) {
  dimension(a, r, st, UQ_LENGTH, 3, kLengthBox);
  return Next::Read;
}

Next reactor_volume(KinCfg& a, Reader& r, Stmt& st) {
  dimension(a, r, st, UQ_VOLUME, 4, "  Invalid volumn units on line ");
  return Next::Read;
}

Next default_reaction_type(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  if (starts(v, "HOMO")) {
    r.rxndef[6] = 0;
    a.CFGOPT(30) = 0;
  } else if (starts(v, "HETE")) {
    r.rxndef[6] = 1;
    a.CFGOPT(30) = 1;
  } else {
    unrecognized(a, st, "DEFAULT REACTION TYPE", Head::OneLine,
                 {"  Valid arguments are \"HOMOGENEOUS\" or \"HETEROGENEOUS\"."});
    // After an unknown word the option is set back to the reader's default, so the two copies
    // agree again.
    a.CFGOPT(30) = r.rxndef[6];
  }
  return Next::Read;
}

Next void_fraction(KinCfg& a, Reader& r, Stmt& st) {
  read_unit(a, r, st);  // a unit is allowed and means nothing
  // Stored as read, with no conversion, unlike the dimensions around it.
  a.RCTPAR(6) = real_value(st);
  return Next::Read;
}

Next eff_catalyst_diameter(KinCfg& a, Reader& r, Stmt& st) {
  dimension(a, r, st, UQ_LENGTH, 7, kLengthBox);
  return Next::Read;
}

Next catalyst_density(KinCfg& a, Reader& r, Stmt& st) {
  dimension(a, r, st, UQ_DENS, 5, "  Invalid density units on line ");
  return Next::Read;
}

Next kinetic_param_source(KinCfg& a, Reader& r, Stmt& st) {
  static constexpr Code tab[] = {{"MODE", 61}, {"DATA", 62}};
  fint code = 0;
  if (lookup(word_value(r, st), tab, code)) a.CFGOPT(6) = code;
  else
    unrecognized(a, st, "KINECTIC PARAMETER SOURCE", Head::OnBreak,
                 {"  Valid arguments are \"MODE\" or \"DATA\"."});
  return Next::Read;
}

Next stream_conc_type(KinCfg& a, Reader& r, Stmt& st) {
  // The result is not needed: after an unknown word the earlier basis remains, and the check below
  // still has to hold for it.
  basis(a, r, st);
  // Two-phase beds run on mole fractions only.
  const fint cls = a.CFGOPT(5);
  // With class 57, MOLES first stores 262 and is then set back to 261 with a warning, so the run
  // can continue.
  if ((cls == kBubbling || cls == kTrickle) && a.CFGOPT(26) != 261) {
    a.CFGOPT(26) = 261;
    BoxText t;
    t.line("  Only \"MFRAC\" is allowed in STREAM CONCENTRATION TYPE");
    t.line(cls == kBubbling ? "  for Bubbling Fluized Bed Reactor" : "  for Trickled Bed Reactor");
    t.numbered("  on line ", st).quoted("  ", st).line("");
    t.line(cls == kBubbling ? "  It has been changed to \"MFRAC\" to continue."
                            : "  It has been changed to \"MFRAC\" and continue.");
    emit(a, t, Kind::Warning);
  }
  return Next::Read;
}

Next conc_var_type(KinCfg& a, Reader& r, Stmt& st) {
  basis(a, r, st);
  return Next::Read;
}

// Writes the same level as trace_level, so whichever statement comes last decides.
Next debug_level(KinCfg& a, Reader&, Stmt& st) {
  *a.DBGLVL = int_value(st);
  return Next::Read;
}

Next enforce_atom_balance(KinCfg& a, Reader& r, Stmt& st) {
  // Only an answer starting with N has an effect; any other keeps the word as it is.
  // reaction_check_level stores its number in this same word, so a later check level replaces the
  // -1.
  if (word_value(r, st)[0] == 'N') a.CFGOPT(1) = -1;
  return Next::Read;
}

Next lmtd_method(KinCfg& a, Reader& r, Stmt& st) {
  static constexpr Code tab[] = {{"APPR", -1}, {"RIGO", 0}};
  fint code = 0;
  // An unknown method is reported and the earlier choice in word 7 stays in force.
  if (lookup(word_value(r, st), tab, code)) {
    a.CFGOPT(7) = code;
  } else {
    BoxText t;
    t.numbered("  Invalid LMTD METHOD specified on line ", st).quoted("  in field ", st).line("");
    t.line("  Valid methods are RIGOROUS or APPROXIMATE.");
    emit(a, t, Kind::Error);
  }
  return Next::Read;
}

}  // namespace stmt
}  // namespace kinrx

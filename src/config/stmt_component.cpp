// Component, feed and output statements of the configuration file: the
// component list, the feed flow rate, temperature, pressure and
// composition, the interpolated and report-profile components, the output
// option words, the mechanism model (a mechanism data file loaded into a
// mechanism slot), the model build level and the system identifier.
#include <cstring>

#include "config/compstmt.h"
#include "config/mechfile.h"
#include "config/reader.h"
#include "config/stmt_value.h"

namespace kinrx {

using namespace stmtval;

namespace {

// A box with the "Reading" line that counts nothing itself (the caller
// counts what it must).
void plain_box(KinCfg& a, BoxText& t, std::string_view header = BOX_ERROR, bool err_first = false) {
  FLine reading;
  reading.a("  Reading \"").a(cfg_name(a)).a("\" configuration file.");
  BoxSpec spec;
  spec.header = header;
  spec.reading = reading.view();
  const fint first = err_first ? *a.LUERR : *a.LUSTD;
  const fint second = err_first ? *a.LUSTD : *a.LUERR;
  msgbox(first, second, spec, t.views(), t.n);
}

// A box of one message line and no "Reading" line (opening and closing
// of the mechanism data file); counts one error.
void file_box(KinCfg& a, std::string_view verb, std::string_view file, std::string_view kind) {
  *a.NERR += 1;
  FLine l;
  l.a("  ").a(verb).a(" \"").a(ftrim(file)).a("\" ").a(kind).a(" file.");
  BoxSpec spec;
  msgbox(*a.LUSTD, *a.LUERR, spec, {l.view()});
}

// "  Invalid component name "<name>" specified." ...; counts the loader's
// error word instead of one.
void bad_component(KinCfg& a, std::string_view name) {
  BoxText t;
  t.add().a("  Invalid component name \"").a(ftrim(name)).a("\" specified.");
  t.line("  Check the QVM property file for valid components ").line("  and correct spellings.");
  plain_box(a, t);
}

// A list of component names with their host identifiers (interpolated and
// report-profile components).  False when the error count passed 100 and
// the reader stops.
bool component_names(KinCfg& a, Stmt& st, StrArr names, Vec<fint> ids, fint& count, bool duplicates) {
  const fint maxn = MAX_COMPONENTS < names.n ? MAX_COMPONENTS : names.n;
  fint n = 0;
  QVM_READNAME(&st.unit, st.text, &st.len, &st.line, &st.a, &st.b, names.p, &n, &maxn, a.NERR, 80, names.len);
  if (n < 0) n = 0;
  if (n > maxn) n = maxn;
  if (n > ids.n) n = ids.n;
  count = n;
  for (fint i = 1; i <= n; ++i) {
    fint ierr = 0;
    QVM_COMPLOAD(names(i), &ids(i), &ierr, names.len);
    if (ierr != 0) {
      *a.NERR += ierr;
      if (*a.NERR > 100) return false;
      bad_component(a, {names(i), names.len});
    }
  }
  if (duplicates && *a.NERR == 0) {
    for (fint i = 1; i < n; ++i) {
      for (fint j = i + 1; j <= n; ++j) {
        if (ids(i) != ids(j)) continue;
        BoxText t;
        t.add().a("  Component \"").a(ftrim(names(i), names.len)).a("\" specified more than once ");
        t.add().a("  as components ").i(i, 2).a(" and ").i(j, 2).a(".");
        *a.NERR += 1;
        plain_box(a, t);
        break;
      }
    }
  }
  return true;
}

// A YES/NO option word; box Y for any other answer.
Next yes_no_word(KinCfg& a, Reader& r, const Stmt& st, fint word) {
  const std::string_view v = word_value(r, st);
  if (v[0] == 'Y') {
    a.CFGOPT(word) = 1;
  } else if (v[0] == 'N') {
    a.CFGOPT(word) = 0;
  } else {
    BoxText t;
    t.numbered("  Invalid option on line ", st).quoted("  in field ", st, ".").line("  Valid options are YES or NO.");
    emit(a, t, Kind::Error);
  }
  return Next::Read;
}

// The unit in parentheses of a feed statement as a host unit index: the
// host's unit of the class when none is given; the box when the host does
// not know it or it is of another class (the index is kept).
fint feed_unit(KinCfg& a, Reader& r, Stmt& st, const HostUnit& host, std::string_view badunit,
               std::initializer_list<fint> classes) {
  const std::string_view unit = read_unit(a, r, st);
  if (flen_trim(unit) == 0) return host.index;
  fint ierr = 0, idx = 0, cls = 0;
  QVM_EUCINDEX(r.unitfld, &idx, &ierr, sizeof r.unitfld);
  QVM_EUCCLASS(&idx, &cls, &ierr);
  r.unitidx = idx;
  r.unitcls = cls;
  bool ok = ierr == 0;
  if (ok) {
    ok = false;
    for (fint c : classes) ok = ok || cls == c;
  }
  if (!ok) {
    BoxText t;
    t.numbered(badunit, st).quoted("  in field ", st, ".").line("  Check the QVM manual for valid units.");
    emit(a, t, Kind::Error);
  }
  return idx;
}

// Temperature and pressure: converted into the host's unit at once.
Next feed_state(KinCfg& a, Reader& r, Stmt& st, UnitQty q, fint word, std::string_view badunit) {
  const HostUnit& host = r.units[q];
  const fint idx = feed_unit(a, r, st, host, badunit, {host.cls});
  if (idx <= 0) return Next::Read;
  const freal x = real_value(st);
  freal y = x;
  QVM_EUCX(&idx, &host.index, &x, &y, a.NERR);
  a.FEEDSPEC(word) = y;
  return Next::Read;
}

// The composition bases named by text rather than by a flow unit.
struct Basis {
  std::string_view text;
  fint code;
};
constexpr Basis kBases[] = {{"Mfrac", 1}, {"Molpct", 2}, {"Wfrac", 3}, {"Wtpct", 4}, {"Vfrac", 5}, {"Volpct", 6}};

void bad_composition_units(KinCfg& a, const Stmt& st) {
  BoxText t;
  t.numbered("  Invalid COMPOSITION UNITS specified on line ", st).quoted("  in field ", st, ".").line("");
  t.line("  Valid units are WTPCT, WFRAC, VOLPCT, VFRAC,");
  t.line("                  MOLPCT and MFRAC, or");
  t.line("                  MOLE, MASS or VOLUME FLOW units");
  emit(a, t, Kind::Error);
}

// The statement unit, line and file text of the configuration file while
// a mechanism data file is read in their place.
struct SavedSource {
  fint unit, line;
};

void restore_cfg(KinCfg& a, Reader& r, Stmt& st, const SavedSource& s) {
  st.unit = s.unit;
  st.line = s.line;
  FLine f;
  f.a(cfg_name(a)).a(".cfg");
  fassign(r.cfgfile, sizeof r.cfgfile, f.view());
}

}  // namespace

namespace stmt {

Next component_list(KinCfg& a, Reader& r, Stmt& st) {
  // The reactions filed from a mechanism file or block name components
  // by their positions in the list: a new list would re-index them.
  if (r.mechfile || r.rxnblock) {
    BoxText t;
    t.add().a("  Reactor Components Already Specified in \"").a(cfg_name(a)).a("\" configuration file.");
    t.numbered("  The component statement on line ", st, " is refused.");
    emit(a, t, Kind::Error);
    return Next::StopReading;
  }
  return read_component_list(a, st, *a.NERR, cfg_name(a)) ? Next::Read : Next::StopReading;
}

Next feed_flow_rate(KinCfg& a, Reader& r, Stmt& st) {
  r.flowunit = feed_unit(a, r, st, r.units[UQ_MOLFLOW], "  Invalid flow rate units on line ",
                         {r.units[UQ_MOLFLOW].cls, r.units[UQ_MASSFLOW].cls, r.units[UQ_VOLFLOW].cls});
  a.FEEDSPEC(1) = real_value(st);  // converted after the file has been read
  return Next::Read;
}

Next feed_temperature(KinCfg& a, Reader& r, Stmt& st) {
  return feed_state(a, r, st, UQ_TEMP, 2, "  Invalid temperature units on line ");
}

Next feed_pressure(KinCfg& a, Reader& r, Stmt& st) {
  return feed_state(a, r, st, UQ_PRES, 3, "  Invalid pressure units on line ");
}

Next feed_composition(KinCfg& a, Reader& r, Stmt& st) {
  // The unit text as the host spells it: lower case with a capital first
  // letter ("Mfrac" when none is given).
  read_unit(a, r, st);
  char unit[16];
  QVM_LOWER(unit, sizeof unit, r.unitfld, sizeof r.unitfld);
  if (flen_trim(unit, sizeof unit) == 0) fassign(unit, sizeof unit, "Mfrac");
  char first[1];
  QVM_UPPER(first, 1, unit, 1);
  unit[0] = first[0];

  fint ierr = 0, idx = 0;
  QVM_EUCINDEX(unit, &idx, &ierr, sizeof unit);
  if (ierr == 0) {
    fint cls = 0, cerr = 0;
    QVM_EUCCLASS(&idx, &cls, &cerr);
    const UnitQty flows[3] = {UQ_MOLFLOW, UQ_MASSFLOW, UQ_VOLFLOW};
    bool known = false;
    for (int k = 0; k < 3 && !known; ++k) {
      if (cerr != 0 || cls != r.units[flows[k]].cls) continue;
      r.compbas = 7 + k;
      r.compunit[k] = idx;
      known = true;
    }
    if (!known) bad_composition_units(a, st);
  } else {
    const std::string_view text(unit, sizeof unit);
    bool known = false;
    for (const Basis& b : kBases) {
      if (!feq(text, b.text)) continue;
      r.compbas = b.code;
      known = true;
      break;
    }
    if (!known) bad_composition_units(a, st);
  }

  // The values go to a scratch list first, one more than there are
  // components so that a longer list shows; only the values given are
  // stored, the rest of the composition keeps its values.
  static freal values[MAX_COMPONENTS + 1];
  fint ncomp = a.KDIMS(1);
  if (ncomp < 0) ncomp = 0;
  if (ncomp > MAX_COMPONENTS) ncomp = MAX_COMPONENTS;
  if (ncomp > a.FEEDSPEC.n - 5) ncomp = a.FEEDSPEC.n - 5;
  const fint maxn = ncomp + 1;
  fint count = 0, lerr = 0;
  QVM_READDBLE(&st.unit, st.text, &st.len, &st.line, &st.a, &st.b, values, &count, &maxn, &lerr, 80);
  if (count < 0) count = 0;
  if (count > maxn) count = maxn;
  for (fint k = 1; k <= count && k <= ncomp; ++k) a.FEEDSPEC(5 + k) = values[k - 1];
  if (count > ncomp) {
    // A longer list is a warning: the list reader's count is taken back.
    BoxText t;
    t.numbered("  Inconsistent COMPOSITION specified on line ", st);
    t.line("  The number of initial compositions ");
    t.add().a("  exceeds the number of components").i(a.KDIMS(1), 6);
    plain_box(a, t, BOX_WARNING54);
  } else {
    *a.NERR += lerr;
  }
  return Next::Read;
}

Next interp_components(KinCfg& a, Reader&, Stmt& st) {
  return component_names(a, st, a.INTCNAM, a.INTCID, a.NINTC(1), true) ? Next::Read : Next::StopReading;
}

Next report_profile_components(KinCfg& a, Reader&, Stmt& st) {
  return component_names(a, st, a.PROFCNAM, a.PROFCID, a.NINTC(2), false) ? Next::Read : Next::StopReading;
}

Next component_profile(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  constexpr std::string_view keys[4] = {"WM", "DM", "WW", "DW"};
  for (fint k = 0; k < 4; ++k) {
    if (!starts(v, keys[k])) continue;
    a.CFGOPT(20) = 201 + k;
    return Next::Read;
  }
  BoxText t;
  t.numbered("  Invalid COMPONENT PROFILE option on line ", st).quoted("  in field ", st, ".");
  t.line("  Valid options are WMFRAC, DMFRAC, WWFRAC, DWFRAC");
  emit(a, t, Kind::Error);
  return Next::Read;
}

Next filter_component_profile(KinCfg& a, Reader& r, Stmt& st) { return yes_no_word(a, r, st, 21); }
Next gen_spreadsheet_profile(KinCfg& a, Reader& r, Stmt& st) { return yes_no_word(a, r, st, 22); }
Next gen_ascii_ksd(KinCfg& a, Reader& r, Stmt& st) { return yes_no_word(a, r, st, 23); }
Next flow_factor_outlet(KinCfg& a, Reader& r, Stmt& st) { return yes_no_word(a, r, st, 24); }

Next mechanism_model(KinCfg& a, Reader& r, Stmt& st) {
  // The file specification split into directory and name.
  char spec[40], dir[48], name[32];
  {
    const std::string_view v = word_value(r, st);
    fassign(spec, sizeof spec, v);
  }
  fint xerr = 0;
  QVM_EXTRACT(spec, dir, name, &xerr, sizeof spec, sizeof dir, sizeof name);
  std::string_view dirv(dir, sizeof dir);
  if (flen_trim(dirv) == 0) dirv = std::string_view(a.CFGDIR.p, a.CFGDIR.len);

  flen l = flen_trim(name, sizeof name);
  if (l > LEN_MECHID) l = LEN_MECHID;
  const std::string_view slot(name, l);
  if (l == 0) {
    // A blank name would match an empty slot 1 and pass for a loaded set.
    BoxText t;
    t.numbered("  No MECHANISM MODEL name given on line ", st).quoted("  in field ", st, ".");
    emit(a, t, Kind::Error);
    return Next::Read;
  }

  // Slot 1 already holds this mechanism: take its dimensions and
  // components, read nothing.
  if (ftrim(a.MECHNAM(1), a.MECHNAM.len) == slot) {
    *a.IMECH = 1;
    for (fint w = 1; w <= KDIMS_WORDS; ++w) a.KDIMS(w) = a.SLOTDIMS(w, 1);
    fint n = a.KDIMS(1);
    if (n > MAX_COMPONENTS) n = MAX_COMPONENTS;
    for (fint i = 1; i <= n; ++i) a.KCOMPID(i) = a.SLOTCID(i, 1);
    return Next::Read;
  }

  const fint imech = *a.IMECH;
  if (imech == 0 || !a.MECHNAM.in(imech)) {
    *a.NERR += 1;
    BoxText t;
    t.add().a("  Cannot load mechanism data set: \"").a(slot).a("\"");
    t.line("  insufficient mechanism data slots.");
    char m3[8];
    t.add().a("  Increase MAX_MECH parameter to").a(i3(m3, MAX_MECH));
    plain_box(a, t, BOX_ERROR, true);
    return Next::StopReading;
  }
  fassign(a.MECHNAM(imech), a.MECHNAM.len, slot);

  // "<slot>.mch", the slot name in lower case.
  char file[40];
  {
    char lower[LEN_MECHID];
    QVM_LOWER(lower, sizeof lower, name, l);
    FLine f;
    f.a({lower, l}).a(".mch");
    fassign(file, sizeof file, f.view());
  }

  const SavedSource saved{st.unit, st.line};
  fint unit = QVM_INT("LUN1", 4);
  fint ierr = 0;
  QVM_OPEN(&unit, dirv.data(), name, "mch", "STATUS=OLD, READONLY", &ierr, dirv.size(), sizeof name, 3, 20);
  if (ierr != 0) {
    // The pass ends here; the frame closes the configuration file.
    file_box(a, "Opening", {file, sizeof file}, "mechanism data");
    return Next::Return;
  }

  st.unit = unit;
  st.line = 0;
  std::memcpy(r.cfgfile, file, sizeof r.cfgfile);
  MechSource src;
  src.unit = unit;
  src.file = std::string_view(r.cfgfile, sizeof r.cfgfile);
  src.slot = std::string_view(a.MECHNAM(imech), l);
  src.line = &st.line;
  const fint err = MCHREAD(a, r, src);
  r.mechfile = true;

  fint cerr = 0;
  QVM_CLOSE(&unit, "STATUS=KEEP", &cerr, 11);
  if (cerr != 0) file_box(a, "Closing", {file, sizeof file}, "configuration");
  restore_cfg(a, r, st, saved);
  if (err != 0) {
    // The pass ends at once, without a pause; the frame closes the
    // configuration file (its box names it when that fails).
    *a.NERR += 1;
    return Next::Return;
  }
  return Next::Read;
}

Next mechanism_summary(KinCfg& a, Reader& r, Stmt& st) {
  const bool yes = word_value(r, st)[0] == 'Y';
  a.CFGOPT(13) = yes ? 1 : 0;
  r.sumreq = yes;
  return Next::Read;
}

Next model_build_level(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  if (starts(v, "NONE") || starts(v, "COUN")) {
    a.CFGOPT(19) = starts(v, "NONE") ? 191 : 192;
    a.GENOPT(1) = 1;
    return Next::Read;
  }
  // Any other level is the host's to read.
  const fint lname = static_cast<fint>(cfg_name(a).size());
  fint accepted = kFalse, e = 0;
  QVM_GENCFG(a.CFGNAME.p, &lname, &accepted, st.text, &st.len, &st.line, &st.c, &st.d, &st.a, &st.b, &st.words[0][0],
             a.TITLE.p, r.rptfmtx, a.GENOPT.p, a.LUSTD, a.LUERR, &e, a.CFGNAME.len, 80, 4, a.TITLE.len, 8);
  if (e != 0) {
    *a.NERR += e;
    return Next::Read;
  }
  switch (a.GENOPT(1)) {
    case 1: a.CFGOPT(19) = 192; break;
    case 2:
    case 3: a.CFGOPT(19) = 193; break;
    case 4: a.CFGOPT(19) = 194; break;
    default: a.CFGOPT(19) = 195; break;
  }
  return Next::Read;
}

Next comp_names_in_summary(KinCfg& a, Reader& r, Stmt& st) {
  const std::string_view v = word_value(r, st);
  if (starts(v, "ABBR")) {
    a.CFGOPT(18) = 1;
  } else if (starts(v, "NAME")) {
    a.CFGOPT(18) = 0;
  } else {
    BoxText t;
    t.line("  Unrecognized COMPONENT NAMES IN SUMMARY option").line("");
    t.numbered("  on line ", st).quoted("  ", st);
    t.line("  Valid arguments are \"ABBREVIATIONS\", \"NAMES\"");
    emit(a, t, Kind::Error);
  }
  return Next::Read;
}

Next create_binary_system(KinCfg&, Reader& r, Stmt& st) {
  r.ksdreq = word_value(r, st)[0] == 'Y';
  return Next::Read;
}

Next system_identifier(KinCfg&, Reader& r, Stmt& st) {
  const fint b = st.b < st.a + 9 ? st.b : st.a + 9;
  const std::string_view v = nonnull(fsub({st.text, 80}, st.a, b), st);
  char tmp[80];
  QVM_LTRIM(tmp, sizeof tmp, v.data(), v.size());
  QVM_UPPER(r.sysid, sizeof r.sysid, tmp, sizeof tmp);
  return Next::Read;
}

}  // namespace stmt

}  // namespace kinrx

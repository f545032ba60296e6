// Component data of the reference host: the loader of components.tsv and
// the component services (QVM_VRNINIT, QVM_COMPLOAD, QVM_COMPNAME,
// QVM_COMPABBR, QVM_COMPMW, QVM_COMPSPGR, QVM_GETCHONS, QVM_SPCIDX,
// QVM_RCTIDX).
//
// Error words: a failing service adds 1 to the word it is given and never
// clears it.  A service that meets an unknown identifier still fills the
// other entries (the unknown one gets blanks or 0).
#include "refhost/components.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/messages.h"
#include "refhost/text.h"

#ifndef KINRX_REFHOST_DATA
// Used only when the build does not define the macro itself. The path is relative, so it is
// resolved against the working directory of the process.
#define KINRX_REFHOST_DATA "refhost/data"
#endif

namespace refhost {
namespace {

// Marks an optional table field that was left empty. Code that uses such a value has to test it
// first, as QVM_COMPSPGR does with isfinite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The one shared state of the loader and the services. A component identifier is the position in
// rows plus 1, so the row order of the data file fixes the identifiers. error keeps the latest
// failure text and is not cleared by a later successful load.
struct Table {
  bool loaded = false;
  std::string dir = KINRX_REFHOST_DATA;
  std::vector<Component> rows;
  std::string error;
};

// The static is built on the first call, so the table can be used before main without depending on
// the initialisation order of other sources.
Table& table() {
  static Table t;
  return t;
}

// Changes only a to z and passes other bytes through, so look-ups do not depend on the locale.
std::string upper(std::string_view s) {
  std::string r(s);
  for (char& ch : r)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return r;
}

// Text of a blank-padded field without surrounding blanks.
std::string_view trim(const char* p, std::size_t n) {
  // The second loop stops at a, so a field of blanks only gives an empty view and n - a cannot
  // wrap below 0. The view points into the caller's buffer and must not outlive it.
  std::size_t a = 0;
  while (a < n && (p[a] == ' ' || p[a] == '\t' || p[a] == '\0')) ++a;
  while (n > a && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\0')) --n;
  return {p + a, n - a};
}

// Fills exactly n characters and writes no terminating NUL. Longer text is cut, shorter text is
// padded: "H2O" in a field of 8 gives 3 letters and 5 blanks.
void put_field(char* dst, std::size_t n, std::string_view src) {
  std::size_t k = src.size() < n ? src.size() : n;
  std::memcpy(dst, src.data(), k);
  std::memset(dst + k, ' ', n - k);
}

// Keeps empty fields, since an empty field means a missing value and the field count is compared
// with the header. Two tabs in a row give an empty string between them, and a line that ends in a
// tab gives an empty last field.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Parse one table file into rows; the reason of a failure in err.
bool parse_file(const std::string& path, std::vector<Component>& rows, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "component data file " + path + " cannot be opened";
    return false;
  }
  std::string line;
  if (!std::getline(in, line)) {
    err = "component data file " + path + " is empty";
    return false;
  }
  // A file with CRLF line ends would otherwise leave the '\r' on the last column name, and the
  // look-up of that name would fail.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> head = split_tabs(line);
  // Maps a column name to its field index, so columns may stand in any order and extra ones do no
  // harm. If a name occurs twice in the header, the later column wins.
  std::map<std::string, std::size_t, std::less<>> col;
  for (std::size_t k = 0; k < head.size(); ++k) col[head[k]] = k;

  static const char* const kRequired[] = {"abbr", "name", "formula", "mw", "c", "h", "o", "n", "s", "sg", "tb",
                                          "tc", "pc", "omega", "hf298", "s298", "cpform", "cp_tmin", "cp_tmid",
                                          "cp_tmax", "cp_lo1", "cp_lo7", "cp_hi1", "cp_hi7", "psat_a", "psat_e",
                                          "psat_tmin", "psat_tmax", "vl298", "zra", "dens_a", "dens_d", "hvaptb",
                                          "hvap_tc", "hvap_a", "hvap_d", "visl_a", "visl_e", "kl_a", "kl_e",
                                          "lj_sigma", "lj_epsk", "lj_dipole", "ljsrc"};
  for (const char* name : kRequired)
    if (col.find(name) == col.end()) {
      err = "component data file " + path + " has no column " + name;
      return false;
    }

  // Starts at 1 for the header and also counts blank lines, so the number in a message is the line
  // number in the file.
  std::size_t lineno = 1;
  while (std::getline(in, line)) {
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f = split_tabs(line);
    std::string where = path + " line " + std::to_string(lineno);
    // Must come before the first call of text, which indexes f with a header position. A shorter
    // row would be read past its end.
    if (f.size() != head.size()) {
      err = where + ": " + std::to_string(f.size()) + " fields, the header has " + std::to_string(head.size());
      return false;
    }
    auto text = [&](const char* name) -> const std::string& { return f[col.find(name)->second]; };
    bool ok = true;
    // Reads one numeric field. An empty optional field gives NaN without an error, but text that
    // is not a number fails even in an optional column. Parsing goes on after a failure, and the
    // ok flag keeps the first numeric message from being replaced by later ones.
    auto num = [&](const std::string& name, bool required) -> double {
      const std::string& s = text(name.c_str());
      if (s.empty()) {
        if (required && ok) {
          err = where + ": column " + name + " is empty";
          ok = false;
        }
        return kNaN;
      }
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      // The whole field must be used up: for "12.5x" strtod stops at the x and the row is refused.
      // The isfinite test also refuses "nan", "inf" and values that overflow.
      if (end != s.c_str() + s.size() || !std::isfinite(v)) {
        if (ok) err = where + ": column " + name + " holds \"" + s + "\", not a number";
        ok = false;
        return kNaN;
      }
      return v;
    };
    Component c;
    c.abbr = text("abbr");
    c.name = text("name");
    c.formula = text("formula");
    if (c.abbr.empty() || c.name.empty() || c.formula.empty()) {
      err = where + ": abbreviation, name and formula are required";
      return false;
    }
    c.mw = num("mw", true);
    static const char* const kAtoms[] = {"c", "h", "o", "n", "s"};
    for (int k = 0; k < 5; ++k) c.atoms[k] = num(kAtoms[k], true);
    c.sg = num("sg", false);
    c.tb = num("tb", false);
    c.tc = num("tc", false);
    c.pc = num("pc", false);
    c.omega = num("omega", false);
    c.hf298 = num("hf298", true);
    c.s298 = num("s298", true);
    const std::string& form = text("cpform");
    if (form == "POLY4") {
      c.poly4 = true;
    } else if (form != "NASA7") {
      err = where + ": cpform \"" + form + "\" is neither NASA7 nor POLY4";
      return false;
    }
    c.cp_tmin = num("cp_tmin", true);
    c.cp_tmax = num("cp_tmax", true);
    // The middle temperature is required only with NASA7, which has a low and a high coefficient
    // range. A POLY4 row may leave it empty.
    c.cp_tmid = num("cp_tmid", !c.poly4);
    for (int k = 0; k < 7; ++k) {
      std::string idx = std::to_string(k + 1);
      // NASA7 needs all 7 low and 7 high coefficients. POLY4 needs only cp_lo1 to cp_lo5 (k = 0 to
      // 4); its other coefficients become NaN when empty.
      c.lo[k] = num("cp_lo" + idx, c.poly4 ? k < 5 : true);
      c.hi[k] = num("cp_hi" + idx, !c.poly4);
    }
    static const char* const kP[] = {"psat_a", "psat_b", "psat_c", "psat_d", "psat_e"};
    for (int k = 0; k < 5; ++k) c.psat[k] = num(kP[k], false);
    c.psat_tmin = num("psat_tmin", false);
    c.psat_tmax = num("psat_tmax", false);
    c.vl298 = num("vl298", false);
    c.zra = num("zra", false);
    static const char* const kD[] = {"dens_a", "dens_b", "dens_c", "dens_d"};
    for (int k = 0; k < 4; ++k) c.dens[k] = num(kD[k], false);
    c.hvaptb = num("hvaptb", false);
    c.hvap_tc = num("hvap_tc", false);
    static const char* const kH[] = {"hvap_a", "hvap_b", "hvap_c", "hvap_d"};
    for (int k = 0; k < 4; ++k) c.hvap[k] = num(kH[k], false);
    static const char* const kV[] = {"visl_a", "visl_b", "visl_c", "visl_d", "visl_e"};
    for (int k = 0; k < 5; ++k) c.visl[k] = num(kV[k], false);
    static const char* const kK[] = {"kl_a", "kl_b", "kl_c", "kl_d", "kl_e"};
    for (int k = 0; k < 5; ++k) c.kl[k] = num(kK[k], false);
    c.lj_sigma = num("lj_sigma", false);
    c.lj_epsk = num("lj_epsk", false);
    c.lj_dipole = num("lj_dipole", false);
    // GRI-Mech pairs of polar molecules are Stockmayer parameters.
    c.stockmayer = text("ljsrc") == "GRI30" && c.lj_dipole > 0.0;
    // num only records a bad field, so the row is turned down here, before it can reach rows.
    if (!ok) return false;
    if (!(c.mw > 0.0)) {
      err = where + ": molecular weight must be positive";
      return false;
    }
    rows.push_back(std::move(c));
  }
  if (rows.empty()) {
    err = "component data file " + path + " holds no component";
    return false;
  }
  // Look-up keys must be unique.
  std::map<std::string, std::size_t> keys;
  // Abbreviations and names share one map, in upper case, because QVM_COMPLOAD searches both
  // without regard to case. An abbreviation "AB" in row 1 and a name "ab" in row 5 therefore
  // clash. A row whose abbreviation equals its own name is accepted, as both entries carry the
  // same i. The row numbers in the message count components, not file lines.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const std::string* k : {&rows[i].abbr, &rows[i].name}) {
      auto [it, fresh] = keys.emplace(upper(*k), i);
      if (!fresh && it->second != i) {
        err = path + ": \"" + *k + "\" names two components (rows " + std::to_string(it->second + 1) + " and " +
              std::to_string(i + 1) + ")";
        return false;
      }
    }
  }
  return true;
}

// Loads the table on first use. After a failed load loaded stays false, so the next call tries the
// file again.
const Table* ready() {
  Table& t = table();
  if (!t.loaded && !load_components()) return nullptr;
  return &t;
}

}  // namespace

// Only drops the old rows; the file in the new directory is read at the next access. Pointers
// obtained from component before this call are no longer valid.
void set_data_dir(std::string_view dir) {
  Table& t = table();
  t.dir = std::string(dir);
  t.loaded = false;
  t.rows.clear();
}

std::string data_dir() { return table().dir; }

// Reads the file again even when a table is already loaded. The old rows are dropped first, so a
// failed reload leaves an empty table and the reason in error. Parsing fills a local vector, which
// keeps a half-read file out of the shared table.
bool load_components() {
  Table& t = table();
  std::string path = t.dir;
  // An empty directory gets no separator, which gives plain "components.tsv" in the working
  // directory instead of a path at the root.
  if (!path.empty() && !path_separator(path.back())) path += '/';
  path += "components.tsv";
  std::vector<Component> rows;
  std::string err;
  t.loaded = false;
  t.rows.clear();
  if (!parse_file(path, rows, err)) {
    t.error = err;
    return false;
  }
  t.rows = std::move(rows);
  t.loaded = true;
  return true;
}

// Identifiers start at 1, so id 1 is rows[0]. An identifier out of range or a failed load gives
// null. The pointer holds until the next load_components or set_data_dir.
const Component* component(std::int64_t id) {
  const Table* t = ready();
  if (t == nullptr || id < 1 || id > static_cast<std::int64_t>(t->rows.size())) return nullptr;
  return &t->rows[static_cast<std::size_t>(id - 1)];
}

// A successful load holds at least one row, so 0 means that the table could not be loaded.
std::int64_t component_count() {
  const Table* t = ready();
  return t == nullptr ? 0 : static_cast<std::int64_t>(t->rows.size());
}

std::string props_last_error() { return table().error; }
void set_props_error(std::string text) { table().error = std::move(text); }

}  // namespace refhost

using refhost::component;

namespace {

// A null ierr is allowed: the failure is then not counted, but its text is still recorded.
void fail(hint* ierr, std::string text) {
  if (ierr != nullptr) *ierr += 1;
  refhost::set_props_error(std::move(text));
}

const refhost::Component* comp_or_fail(hint id, hint* ierr, const char* routine) {
  const refhost::Component* c = component(id);
  if (c == nullptr) fail(ierr, std::string(routine) + ": no component with identifier " + std::to_string(id));
  return c;
}

// The common loop of the per-component services.
template <class F>
void each_component(const char* routine, const hint* n, const hint* ids, hint* ierr, F&& put) {
  // This path returns before put is called, so the output arrays stay untouched and ierr rises by
  // 1 once. Unknown identifiers, in contrast, raise it once per entry and still reach put with a
  // null pointer.
  if (refhost::should_fail(routine)) {
    fail(ierr, std::string(routine) + ": injected failure");
    return;
  }
  for (hint i = 0; i < *n; ++i) put(i, comp_or_fail(ids[i], ierr, routine));
}

}  // namespace

extern "C" {

// A load failure adds to ierr directly and not through fail, because fail would replace the
// loader's text that the message at the end prints.
void QVM_VRNINIT(hint* ierr) {
  if (refhost::should_fail("QVM_VRNINIT")) {
    fail(ierr, "QVM_VRNINIT: injected failure");
  } else if (!refhost::load_components()) {
    *ierr += 1;
  } else {
    return;
  }
  // The library ends its pass here without a message of its own; the host
  // says why.
  refhost::host_message("  Component data not loaded: " + refhost::props_last_error());
}

// On failure *id is left as it was, so callers must look at ierr before using it.
void QVM_COMPLOAD(const char* name, hint* id, hint* ierr, hlen lname) {
  std::string key = refhost::upper(refhost::trim(name, lname));
  if (refhost::should_fail("QVM_COMPLOAD")) {
    fail(ierr, "QVM_COMPLOAD: injected failure");
    return;
  }
  hint count = refhost::component_count();
  if (count == 0) {
    // The loader's reason is copied into the new text before fail overwrites the stored one.
    fail(ierr, "QVM_COMPLOAD: no component data (" + refhost::props_last_error() + ")");
    return;
  }
  // Abbreviations first, then full names; the loader keeps both unique.
  for (int pass = 0; pass < 2; ++pass)
    for (hint i = 1; i <= count; ++i) {
      // Needs no null test: the table is loaded at this point and i stays within 1 to count.
      const refhost::Component* c = component(i);
      if (refhost::upper(pass == 0 ? c->abbr : c->name) == key) {
        *id = i;
        return;
      }
    }
  fail(ierr, "QVM_COMPLOAD: unknown component \"" + key + "\"");
}

void QVM_COMPNAME(const hint* n, const hint* ids, char* names, hint* ierr, hlen lname) {
  each_component("QVM_COMPNAME", n, ids, ierr, [&](hint i, const refhost::Component* c) {
    // names is one block of fields of lname characters without separators. With lname = 16 the
    // third name starts at offset 32.
    refhost::put_field(names + i * static_cast<hint>(lname), lname, c ? std::string_view(c->name) : "");
  });
}

void QVM_COMPABBR(const hint* n, const hint* ids, char* abbrs, hint* ierr, hlen labbr) {
  each_component("QVM_COMPABBR", n, ids, ierr, [&](hint i, const refhost::Component* c) {
    refhost::put_field(abbrs + i * static_cast<hint>(labbr), labbr, c ? std::string_view(c->abbr) : "");
  });
}

void QVM_COMPMW(const hint* n, const hint* ids, double* mw, hint* ierr) {
  each_component("QVM_COMPMW", n, ids, ierr,
                 [&](hint i, const refhost::Component* c) { mw[i] = c ? c->mw : 0.0; });
}

// Components without a liquid (the gas-only rows) have the specific
// gravity 0: the value is only needed for volume-basis compositions.
void QVM_COMPSPGR(const hint* n, const hint* ids, double* sg, hint* ierr) {
  each_component("QVM_COMPSPGR", n, ids, ierr, [&](hint i, const refhost::Component* c) {
    // An empty sg field was loaded as NaN and becomes 0 here without an error. An unknown
    // identifier also gives 0, but raises ierr.
    sg[i] = (c && std::isfinite(c->sg)) ? c->sg : 0.0;
  });
}

void QVM_GETCHONS(const hint* n, const hint* ids, double* atoms, hint* ierr) {
  each_component("QVM_GETCHONS", n, ids, ierr, [&](hint i, const refhost::Component* c) {
    // Five values per component in the order c, h, o, n, s. The o count of the second component (i
    // = 1, k = 2) is at index 7.
    for (int k = 0; k < 5; ++k) atoms[5 * i + k] = c ? c->atoms[k] : 0.0;
  });
}

// Returns the position in ids, counted from 1, and not the identifier; 0 means no match. Unknown
// identifiers are skipped without an error. The loader does not require unique formulas, so the
// first match in the order of ids wins.
void QVM_SPCIDX(const hint* n, const hint* ids, const char* formula, hint* pos, hlen lformula) {
  std::string want = refhost::upper(refhost::trim(formula, lformula));
  *pos = 0;
  for (hint i = 0; i < *n; ++i) {
    const refhost::Component* c = component(ids[i]);
    if (c != nullptr && refhost::upper(c->formula) == want) {
      *pos = i + 1;
      return;
    }
  }
}

// Compares identifiers only and never touches the component table, so it works without loaded
// data. For ids 7, 3, 3 and *id = 3 it gives 2, the first match; 0 means that the identifier is
// not in the list.
void QVM_RCTIDX(const hint* n, const hint* ids, const hint* id, hint* pos) {
  *pos = 0;
  for (hint i = 0; i < *n; ++i)
    if (ids[i] == *id) {
      *pos = i + 1;
      return;
    }
}

}  // extern "C"

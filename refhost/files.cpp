// Host file services: unit numbers by purpose, opening a file named by
// directory, name and extension, closing, and the pause after errors.
#include "refhost/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/text.h"

namespace fs = std::filesystem;

namespace refhost {
namespace {

// Blanks and NULs go from the end only; leading ones stay. The result is a view into the caller's
// characters, so it must not outlive them.
std::string_view rtrim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Blanks, tabs and NULs are dropped everywhere, not just at the ends, so "Status = old" becomes
// "STATUS=OLD". The cast to unsigned char is needed because toupper is undefined for negative char
// values.
std::string upper_nospace(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\0') r.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return r;
}

bool same_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::int64_t g_pauses = 0;
bool g_pause_wait = false;

}  // namespace

OpenSpec parse_open_spec(std::string_view spec) {
  OpenSpec r;
  std::string s = upper_nospace(spec);
  std::size_t start = 0;
  // An empty item, as after a doubled or trailing comma, is skipped. After the last item start
  // becomes s.size() + 1, which is what ends the loop.
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    std::string item = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? s.size() + 1 : comma + 1;
    if (item.empty()) continue;
    std::size_t eq = item.find('=');
    // Without an '=' eq is npos, so the key is the whole item and the value stays empty.
    std::string key = item.substr(0, eq);
    std::string val = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    bool known = true;
    if (key == "STATUS") {
      if (val == "OLD") r.status = OpenSpec::Status::Old;
      else if (val == "NEW") r.status = OpenSpec::Status::New;
      else if (val == "UNKNOWN" || val == "REPLACE") r.status = OpenSpec::Status::Unknown;
      else known = false;
    } else if (key == "READONLY" && eq == std::string::npos) {
      // Only the bare word counts; READONLY=YES ends up among the unknown items.
      r.readonly = true;
    } else if (key == "ACTION") {
      // WRITE and READWRITE are accepted but change nothing, so they do not cancel an earlier
      // READONLY.
      if (val == "READ") r.readonly = true;
      else if (val != "WRITE" && val != "READWRITE") known = false;
    } else if (key == "FORM") {
      if (val == "UNFORMATTED") r.unformatted = true;
      else if (val == "FORMATTED") r.unformatted = false;
      else known = false;
    } else if (key == "ACCESS") {
      known = val == "SEQUENTIAL";
    } else {
      known = false;
    }
    // Only the first item not understood is kept as the error. Parsing goes on, so later items
    // still set their fields.
    if (!known && r.ok) {
      r.ok = false;
      r.error = item;
    }
  }
  return r;
}

std::string resolve_path(std::string_view dir, std::string_view name, std::string_view ext) {
  std::string d(rtrim(dir));
  // An empty directory gets no separator, which keeps the path relative: "data", "run", "ksd" give
  // "data/run.ksd", but "", "run", "ksd" give "run.ksd".
  if (!d.empty() && !path_separator(d.back())) d.push_back('/');
  std::string file(rtrim(name));
  std::string_view e = rtrim(ext);
  if (!e.empty()) {
    file.push_back('.');
    file.append(e);
  }
  std::string exact = d + file;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  // Look for the file whose name matches ignoring case.
  std::vector<std::string> matches;
  fs::path where = d.empty() ? fs::path(".") : fs::path(d);
  // The error_code overloads keep a missing or unreadable directory from throwing; the loop just
  // ends, and with no match found the exact path is returned.
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    std::string leaf = it->path().filename().string();
    if (same_nocase(leaf, file)) matches.push_back(leaf);
  }
  if (matches.empty()) return exact;
  // Directory order is unspecified, so sorting makes the choice repeatable. Asked for "Run.ksd"
  // with "RUN.KSD" and "run.ksd" present, it takes "RUN.KSD", since capitals sort first.
  std::sort(matches.begin(), matches.end());
  return d + matches.front();
}

int close_with_status(std::int64_t unit, std::string_view status) {
  std::string s = upper_nospace(status);
  if (s.rfind("STATUS=", 0) == 0) s.erase(0, 7);
  bool del = s == "DELETE";
  bool known = s.empty() || s == "KEEP" || del;
  // The unit is closed before an unknown status is reported, and an error from the close takes
  // precedence over the 4 for that status.
  int rc = unit_close(unit, del);
  if (rc != 0) return rc;
  return known ? 0 : 4;
}

std::int64_t pause_count() { return g_pauses; }
void reset_pause_count() { g_pauses = 0; }
void set_pause_wait(bool on) { g_pause_wait = on; }

}  // namespace refhost

using namespace refhost;

extern "C" {

hint QVM_INT(const char* purpose, hlen lpurpose) { return unit_for_purpose(std::string_view(purpose, lpurpose)); }

// *ierr is written only on failure, so the caller must zero it beforehand. The codes are 1
// injected, 2 bad specifier, blank name or unit already open, 3 file missing, 4 NEW refused, 5
// open failed.
void QVM_OPEN(const hint* unit, const char* dir, const char* name, const char* ext, const char* spec, hint* ierr,
              hlen ldir, hlen lname, hlen lext, hlen lspec) {
  if (should_fail("QVM_OPEN")) {
    *ierr = 1;
    return;
  }
  OpenSpec os = parse_open_spec(std::string_view(spec, lspec));
  std::string_view nm = rtrim(std::string_view(name, lname));
  if (!os.ok || nm.empty() || unit_is_open(*unit)) {  // an open unit is never replaced
    *ierr = 2;
    return;
  }
  std::string_view ex = rtrim(std::string_view(ext, lext));
  // The extension ksd, in any case, forces unformatted even when the specifier says
  // FORM=FORMATTED.
  bool unformatted = os.unformatted || same_nocase(ex, "ksd");
  std::string path = resolve_path(std::string_view(dir, ldir), nm, ex);
  std::error_code ec;
  // Asked again because resolve_path returns a path whether or not a file is there.
  bool exists = fs::exists(path, ec);
  OpenMode mode = OpenMode::WriteUnknown;
  switch (os.status) {
    case OpenSpec::Status::Old:
      if (!exists) {
        *ierr = 3;
        return;
      }
      mode = os.readonly ? OpenMode::ReadOld : OpenMode::ReadWrite;
      break;
    case OpenSpec::Status::New:
      // resolve_path ignores case, so NEW for "Run.out" is also refused when "run.out" exists.
      if (exists || os.readonly) {
        *ierr = 4;
        return;
      }
      mode = OpenMode::WriteNew;
      break;
    case OpenSpec::Status::Unknown:
      if (os.readonly) {
        if (!exists) {
          *ierr = 3;
          return;
        }
        mode = OpenMode::ReadOld;
      } else {
        mode = OpenMode::WriteUnknown;
      }
      break;
  }
  int rc = unit_open(*unit, path, mode, unformatted);
  // A file that may be read but not written is still open for reading.
  if (rc != 0 && mode == OpenMode::ReadWrite) rc = unit_open(*unit, path, OpenMode::ReadOld, unformatted);
  if (rc != 0) *ierr = 5;
}

void QVM_CLOSE(const hint* unit, const char* status, hint* ierr, hlen lstatus) {
  // The close comes before the fault is asked for, and should_fail stands first in the test below
  // so that an armed fault is consumed even when the close itself failed. A real error code wins
  // over the injected 1.
  int rc = close_with_status(*unit, std::string_view(status, lstatus));
  // An injected failure still closes the unit: a failed close never leaves
  // a unit behind.
  if (should_fail("QVM_CLOSE") || rc != 0) *ierr = rc != 0 ? rc : 1;
}

void QVM_PAUSE() {
  ++g_pauses;
  if (!g_pause_wait || std::getenv("KINRX_TEST") != nullptr || isatty(0) == 0 || isatty(1) == 0) return;
  std::fputs(" Press RETURN to continue.\n", stdout);
  std::fflush(stdout);
  int c;
  // End of input also ends the wait; c is an int so that EOF stays distinct from every character.
  while ((c = std::getchar()) != EOF && c != '\n') {
  }
}

}  // extern "C"

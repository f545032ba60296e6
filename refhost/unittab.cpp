// The reference host's unit table.
//
// A unit is either a file (always opened in binary mode, so formatted
// lines and unformatted records go through the same byte stream), an
// in-memory buffer for tests, or nothing.  Units not open may be connected
// to standard output, as the host's message and report units are by
// default.  Every write is flushed and checked so that a full disk shows up
// as a failed write, not as a lost line.
#include "refhost/unittab.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>

namespace refhost {
namespace {

enum class Kind { File, Buffer };

// One entry per unit number. A File entry owns fp from unit_open until unit_close or
// unit_reset_all closes it. A Buffer entry keeps fp null and reads from input at pos, while its
// writes go to output, so written text is never read back.
struct Unit {
  Kind kind = Kind::File;
  bool open = false;
  std::FILE* fp = nullptr;
  std::string path;
  OpenMode mode = OpenMode::ReadOld;
  bool unformatted = false;
  // Direction of the last transfer on fp. It starts false, so a first read needs no seek.
  bool last_was_write = false;
  bool read_error = false;
  // Buffer units.
  std::string input;
  std::size_t pos = 0;
  std::string output;
};

struct Table {
  std::map<std::int64_t, Unit> units;
  std::map<std::string, std::int64_t, std::less<>> purposes;
  std::set<std::int64_t> to_stdout;
  Table() { defaults(); }
  void defaults() {
    purposes = {{"STD", 6}, {"ERR", 7}, {"RPT", 8}, {"CFG", 11}, {"LUN1", 12}};
    to_stdout = {6, 7, 8};
  }
};

// The table is built on first use, so calls made during static initialization elsewhere still find
// the defaults in place.
Table& table() {
  static Table t;
  return t;
}

// Treats a closed buffer like an absent unit. The pointer refers into the map and stays valid
// while other units are added, but not once this unit is erased.
Unit* find_open(std::int64_t unit) {
  auto& u = table().units;
  auto it = u.find(unit);
  if (it == u.end() || !it->second.open) return nullptr;
  return &it->second;
}

std::string purpose_key(std::string_view p) {
  while (!p.empty() && (p.back() == ' ' || p.back() == '\0')) p.remove_suffix(1);
  while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
  std::string k(p);
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

// A stream opened for update must be repositioned between a write and a
// read; a seek to the current position does that.
void switch_direction(Unit& u, bool to_write) {
  if (u.fp != nullptr && u.last_was_write != to_write) {
    std::fseek(u.fp, 0, SEEK_CUR);
    u.last_was_write = to_write;
  }
}

bool write_stdout(const void* data, std::size_t n, bool newline) {
  if (n > 0 && std::fwrite(data, 1, n, stdout) != n) return false;
  if (newline && std::fputc('\n', stdout) == EOF) return false;
  return std::fflush(stdout) == 0;
}

// Shared by line and byte writes. An open unit takes precedence over the standard output
// connection; a unit with neither fails.
bool write_raw(std::int64_t unit, const void* data, std::size_t n, bool newline) {
  Unit* u = find_open(unit);
  if (u == nullptr) {
    if (table().to_stdout.count(unit) != 0) return write_stdout(data, n, newline);
    return false;
  }
  // Must precede the mode test: a buffer's mode stays at the default ReadOld, which would refuse
  // the write.
  if (u->kind == Kind::Buffer) {
    u->output.append(static_cast<const char*>(data), n);
    if (newline) u->output.push_back('\n');
    return true;
  }
  if (u->mode == OpenMode::ReadOld) return false;
  switch_direction(*u, true);
  if (n > 0 && std::fwrite(data, 1, n, u->fp) != n) return false;
  if (newline && std::fputc('\n', u->fp) == EOF) return false;
  return std::fflush(u->fp) == 0;
}

}  // namespace

int unit_open(std::int64_t unit, const std::string& path, OpenMode mode, bool unformatted) {
  if (find_open(unit) != nullptr) return 1;  // already open: refused
  const char* how = "rb";
  switch (mode) {
    case OpenMode::ReadOld: how = "rb"; break;
    // The x flag makes fopen fail when the file exists instead of truncating it.
    case OpenMode::WriteNew: how = "w+bx"; break;
    case OpenMode::WriteUnknown: how = "w+b"; break;
    case OpenMode::ReadWrite: how = "r+b"; break;
  }
  std::FILE* fp = std::fopen(path.c_str(), how);
  // The fallback to 1 keeps a failed open from returning 0, which means success.
  if (fp == nullptr) return errno != 0 ? errno : 1;
  Unit u;
  u.kind = Kind::File;
  u.open = true;
  u.fp = fp;
  u.path = path;
  u.mode = mode;
  u.unformatted = unformatted;
  // Replaces any closed buffer left on this number, and its saved output goes with it.
  table().units[unit] = std::move(u);
  return 0;
}

int unit_close(std::int64_t unit, bool del) {
  Unit* u = find_open(unit);
  if (u == nullptr) return 1;
  int rc = 0;
  if (u->kind == Kind::File) {
    if (std::fclose(u->fp) != 0) rc = 2;
    u->fp = nullptr;
    // Removal comes after the close and before the erase, which destroys the path. A failed
    // removal returns 3 even if the close had already set 2.
    if (del && std::remove(u->path.c_str()) != 0) rc = 3;
    table().units.erase(unit);
  } else {
    // A closed buffer keeps what was written to it for the test to see.
    u->open = false;
    u->input.clear();
    u->pos = 0;
  }
  return rc;
}

bool unit_is_open(std::int64_t unit) { return find_open(unit) != nullptr; }

std::string unit_path(std::int64_t unit) {
  Unit* u = find_open(unit);
  return (u != nullptr && u->kind == Kind::File) ? u->path : std::string();
}

bool unit_is_unformatted(std::int64_t unit) {
  Unit* u = find_open(unit);
  return u != nullptr && u->unformatted;
}

bool unit_read_error(std::int64_t unit) {
  Unit* u = find_open(unit);
  return u == nullptr || u->read_error;
}

bool unit_read_line(std::int64_t unit, std::string& line) {
  line.clear();
  Unit* u = find_open(unit);
  if (u == nullptr) return false;
  // Cleared on each read, so the flag describes only the latest one and plain end of file leaves
  // it false.
  u->read_error = false;
  if (u->kind == Kind::Buffer) {
    if (u->pos >= u->input.size()) return false;
    std::size_t nl = u->input.find('\n', u->pos);
    std::size_t end = nl == std::string::npos ? u->input.size() : nl;
    line.assign(u->input, u->pos, end - u->pos);
    // With input "ab\ncd", the first call returns "ab" and moves pos to 3, the second returns "cd"
    // and moves it to 5, and the third returns false.
    u->pos = nl == std::string::npos ? end : nl + 1;
  } else {
    switch_direction(*u, false);
    // Tells an empty line, which counts as read, from end of file with nothing left. A last line
    // without a newline is still returned.
    bool any = false;
    int c;
    while ((c = std::fgetc(u->fp)) != EOF) {
      any = true;
      if (c == '\n') break;
      line.push_back(static_cast<char>(c));
    }
    if (c == EOF && std::ferror(u->fp)) {
      u->read_error = true;
      // The stream's error flag is sticky; clearing it keeps a later read from being judged by
      // this failure.
      std::clearerr(u->fp);
      return false;
    }
    if (!any) return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool unit_write_line(std::int64_t unit, std::string_view line) {
  return write_raw(unit, line.data(), line.size(), true);
}

std::size_t unit_read_bytes(std::int64_t unit, void* data, std::size_t n) {
  Unit* u = find_open(unit);
  if (u == nullptr) return 0;
  u->read_error = false;
  if (u->kind == Kind::Buffer) {
    std::size_t avail = u->input.size() - u->pos;
    std::size_t k = n < avail ? n : avail;
    if (k > 0) u->input.copy(static_cast<char*>(data), k, u->pos);
    u->pos += k;
    return k;
  }
  switch_direction(*u, false);
  // A short count alone may just be end of file, so ferror decides whether it was an error.
  std::size_t k = std::fread(data, 1, n, u->fp);
  if (k < n && std::ferror(u->fp)) {
    u->read_error = true;
    std::clearerr(u->fp);
  }
  return k;
}

bool unit_write_bytes(std::int64_t unit, const void* data, std::size_t n) {
  return write_raw(unit, data, n, false);
}

void unit_attach_buffer(std::int64_t unit, std::string input) {
  // Overwriting the entry would lose the open stream, so a file is closed first. A buffer is
  // simply replaced, along with its output.
  if (Unit* u = find_open(unit); u != nullptr && u->kind == Kind::File) unit_close(unit);
  Unit b;
  b.kind = Kind::Buffer;
  b.open = true;
  b.input = std::move(input);
  table().units[unit] = std::move(b);
}

std::string unit_buffer(std::int64_t unit) {
  auto& m = table().units;
  // Searches the map directly because find_open would hide a closed buffer, whose output must stay
  // readable.
  auto it = m.find(unit);
  if (it == m.end() || it->second.kind != Kind::Buffer) return {};
  return it->second.output;
}

void unit_reset_all() {
  auto& t = table();
  // Streams are closed here directly, since unit_close would erase entries from the map during the
  // loop.
  for (auto& [n, u] : t.units)
    if (u.kind == Kind::File && u.fp != nullptr) std::fclose(u.fp);
  t.units.clear();
  t.defaults();
}

void unit_connect_stdout(std::int64_t unit, bool on) {
  if (on)
    table().to_stdout.insert(unit);
  else
    table().to_stdout.erase(unit);
}

std::int64_t unit_for_purpose(std::string_view purpose) {
  auto& p = table().purposes;
  auto it = p.find(purpose_key(purpose));
  return it == p.end() ? -1 : it->second;
}

// Adds a new purpose or redirects an existing one; units already open keep their numbers.
void set_purpose_unit(std::string_view purpose, std::int64_t unit) { table().purposes[purpose_key(purpose)] = unit; }

}  // namespace refhost

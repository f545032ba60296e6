// The reference host's statement reader: QVM_KEYWORD, QVM_READNAME,
// QVM_READDBLE and QVM_RDPAREN on the units of the unit table.  The text
// rules are in stmtread.h.
//
// Decisions of this host where the callers leave the behaviour open:
// - QVM_KEYWORD delivers one physical line per statement; the continuation
//   lines of a list are read by QVM_READNAME and QVM_READDBLE.  Every
//   physical line read (blank and comment lines included) adds 1 to LINE.
// - The longest TEXT is 80 characters, or the length of the caller's TEXT
//   when that is shorter.  A longer line is cut there, and its words and
//   columns are taken from the cut text; one error and a message.
// - A "(" before the "=" without a ")" before the "=" is one error and a
//   message; the index field then runs up to the "=" (or the end).
// - H1 is the number of words found before "(" or "=" (it may exceed the
//   five delivered), H2 the column of the "=" (0 when none).
// - At end of file EOF is -1, the words and TEXT blank, LEN 0 and both
//   fields empty; otherwise EOF is 0.  A unit that is not open, a read
//   error or an injected fault ends the file the same way, with one error
//   and a message.
// - QVM_READNAME stores at most the maximum names (each cut to the length
//   of the caller's field); a longer list adds 1 to IERR and writes a
//   message; the remaining continuation lines are still read, so that they
//   are not taken for statements.  Entries after the last name found keep
//   what they held.  QVM_READDBLE does the same for reals, counting its
//   error in NERR; an item that is not a number counts one error, writes a
//   message and takes its place in the list as 0.
// - A continuation that meets the end of the file ends the list.
// - QVM_RDPAREN's flag argument is accepted and not interpreted; a unit
//   longer than the caller's field (16) is cut, with one error and a
//   message.
#include "refhost/stmtread.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/messages.h"
#include "refhost/unittab.h"

namespace refhost {
namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\0'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

void put(char* dst, std::size_t n, std::string_view src) {
  const std::size_t k = std::min(n, src.size());
  if (k > 0) std::memmove(dst, src.data(), k);
  if (n > k) std::memset(dst + k, ' ', n - k);
}

ListPiece split(std::string_view s, bool blanks_separate) {
  ListPiece p;
  s = trim(s);
  p.more = !s.empty() && s.back() == ',';
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const bool sep = i == s.size() || s[i] == ',' || (blanks_separate && is_blank(s[i]));
    if (!sep) continue;
    std::string_view item = trim(s.substr(start, i - start));
    if (!item.empty()) p.items.push_back(item);
    start = i + 1;
  }
  return p;
}

std::string fmt_int(std::int64_t v) { return std::to_string(v); }

// Next line of a list continuation: blank and comment lines are skipped;
// false at end of file (with one error when the unit failed).
bool next_list_line(std::int64_t unit, std::int64_t* line, std::string& out, std::int64_t* err) {
  std::string raw;
  while (unit_read_line(unit, raw)) {
    ++*line;
    out = stmt_strip(raw);
    if (!out.empty()) return true;
  }
  if (unit_read_error(unit)) {
    stmt_message(*line, "list continuation not read: unit " + fmt_int(unit) + " failed");
    ++*err;
  }
  return false;
}

std::string_view text_view(const char* text, hlen ltext) { return {text, ltext}; }

}  // namespace

std::string stmt_strip(std::string_view line) {
  const std::size_t bang = line.find('!');
  if (bang != std::string_view::npos) line = line.substr(0, bang);
  std::string s(line);
  for (char& ch : s)
    if (ch == '\t' || ch == '\r' || ch == '\0') ch = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

Statement stmt_parse(std::string_view stripped, std::size_t limit) {
  Statement st;
  st.too_long = stripped.size() > limit;
  st.text.assign(stripped.substr(0, std::min(limit, stripped.size())));
  while (!st.text.empty() && st.text.back() == ' ') st.text.pop_back();
  const std::string_view t = st.text;
  const std::size_t n = t.size();
  const std::size_t eq = t.find('=');
  std::size_t open = t.find('(');
  if (eq != std::string_view::npos && open != std::string_view::npos && open > eq) open = std::string_view::npos;
  const std::size_t wend = std::min({eq, open, n});

  // Words before "(" or "=".
  for (std::size_t i = 0; i < wend;) {
    while (i < wend && t[i] == ' ') ++i;
    if (i >= wend) break;
    std::size_t j = i;
    while (j < wend && t[j] != ' ') ++j;
    if (st.nfound < 5) {
      std::string w(t.substr(i, std::min<std::size_t>(4, j - i)));
      for (char& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      w.resize(4, ' ');
      st.words[st.nfound] = w;
    }
    ++st.nfound;
    i = j;
  }
  for (std::int64_t k = st.nfound; k < 5; ++k) st.words[k] = "    ";

  // A field of columns from..to-1 (0-based), trimmed, as 1-based columns.
  auto field = [&](std::size_t from, std::size_t to, std::int64_t& lo, std::int64_t& hi) {
    std::size_t i = from, j = to;
    while (i < j && t[i] == ' ') ++i;
    while (j > i && t[j - 1] == ' ') --j;
    if (i == j) {
      lo = static_cast<std::int64_t>(from) + 1;
      hi = lo - 1;
    } else {
      lo = static_cast<std::int64_t>(i) + 1;
      hi = static_cast<std::int64_t>(j);
    }
  };

  if (open != std::string_view::npos) {
    const std::size_t lim = eq == std::string_view::npos ? n : eq;
    std::size_t close = t.find(')', open + 1);
    if (close == std::string_view::npos || close > lim) {
      st.unclosed = true;
      close = lim;
    }
    field(open + 1, close, st.c, st.d);
  }
  if (eq != std::string_view::npos) {
    st.eq = static_cast<std::int64_t>(eq) + 1;
    field(eq + 1, n, st.a, st.b);
  } else {
    st.a = static_cast<std::int64_t>(n) + 1;
    st.b = static_cast<std::int64_t>(n);
  }
  return st;
}

ListPiece stmt_list_names(std::string_view s) { return split(s, false); }
ListPiece stmt_list_numbers(std::string_view s) { return split(s, true); }

bool stmt_parse_real(std::string_view s, double& v) {
  s = trim(s);
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto digits = [&]() {
    const std::size_t from = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - from;
  };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t nd = digits();
  if (i < n && s[i] == '.') {
    ++i;
    nd += digits();
  }
  if (nd == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != n) return false;
  std::string c(s);
  for (char& ch : c)
    if (ch == 'd' || ch == 'D') ch = 'e';
  v = std::strtod(c.c_str(), nullptr);
  return true;
}

bool stmt_real_item(std::string_view s, std::int64_t& repeat, double& v) {
  s = trim(s);
  repeat = 1;
  const std::size_t star = s.find('*');
  if (star == std::string_view::npos) return stmt_parse_real(s, v);
  const std::string_view r = trim(s.substr(0, star));
  if (r.empty() || r.size() > 9) return false;
  std::int64_t k = 0;
  for (char ch : r) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    k = k * 10 + (ch - '0');
  }
  if (k < 1) return false;
  repeat = k;
  return stmt_parse_real(s.substr(star + 1), v);
}

std::string_view stmt_field(std::string_view text, std::int64_t c, std::int64_t d) {
  const auto n = static_cast<std::int64_t>(text.size());
  if (c < 1) c = 1;
  if (d > n) d = n;
  if (d < c) return {};
  return trim(text.substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(d - c + 1)));
}

void stmt_message(std::int64_t line, std::string_view what) {
  char head[48];
  std::snprintf(head, sizeof head, "  Statement reader, line %6lld: ", static_cast<long long>(line));
  std::string msg = head;
  msg.append(what);
  host_message(msg);
}

}  // namespace refhost

using namespace refhost;

extern "C" {

void QVM_KEYWORD(const hint* unit, const hint* nwords, char* words, hint* eof, char* text, hint* a, hint* b, hint* c,
                 hint* d, hint* h1, hint* h2, hint* len, hint* line, hint* nerr, hlen lwords, hlen ltext) {
  const hint nw = std::max<hint>(*nwords, 0);
  auto deliver = [&](const Statement* st) {
    for (hint i = 0; i < nw; ++i)
      put(words + static_cast<std::size_t>(i) * lwords, lwords, st != nullptr && i < 5 ? st->words[i] : "");
    put(text, ltext, st != nullptr ? std::string_view(st->text) : std::string_view());
    *len = st != nullptr ? static_cast<hint>(st->text.size()) : 0;
    *a = st != nullptr ? st->a : 1;
    *b = st != nullptr ? st->b : 0;
    *c = st != nullptr ? st->c : 1;
    *d = st != nullptr ? st->d : 0;
    *h1 = st != nullptr ? st->nfound : 0;
    *h2 = st != nullptr ? st->eq : 0;
    *eof = st != nullptr ? 0 : -1;
  };
  if (should_fail("QVM_KEYWORD")) {
    stmt_message(*line, "statement not read from unit " + fmt_int(*unit));
    ++*nerr;
    deliver(nullptr);
    return;
  }
  const std::size_t limit = std::min(kStmtTextMax, ltext);
  std::string raw;
  while (unit_read_line(*unit, raw)) {
    ++*line;
    const std::string s = stmt_strip(raw);
    if (s.empty()) continue;
    const Statement st = stmt_parse(s, limit);
    if (st.too_long) {
      stmt_message(*line, "statement longer than " + fmt_int(static_cast<hint>(limit)) +
                              " characters; the rest of the line is ignored");
      ++*nerr;
    }
    if (st.unclosed) {
      stmt_message(*line, "\"(\" without \")\" before the value");
      ++*nerr;
    }
    deliver(&st);
    return;
  }
  if (unit_read_error(*unit)) {
    stmt_message(*line, unit_is_open(*unit) ? "read error on unit " + fmt_int(*unit)
                                            : "unit " + fmt_int(*unit) + " is not open");
    ++*nerr;
  }
  deliver(nullptr);
}

void QVM_READNAME(const hint* unit, const char* text, const hint* len, hint* line, const hint* a, const hint* b,
                  char* names, hint* count, const hint* maxn, hint* ierr, hlen ltext, hlen lname) {
  (void)len;  // TEXT beyond its length is blank; the columns say where the list is
  const hint mx = std::max<hint>(*maxn, 0);
  hint found = 0;
  auto take = [&](const ListPiece& p) {
    for (std::string_view item : p.items) {
      if (found < mx) put(names + static_cast<std::size_t>(found) * lname, lname, item);
      ++found;
    }
  };
  if (should_fail("QVM_READNAME")) {
    stmt_message(*line, "names not read");
    ++*ierr;
    *count = 0;
    return;
  }
  ListPiece p = stmt_list_names(stmt_field(text_view(text, ltext), *a, *b));
  take(p);
  std::string next;
  while (p.more && next_list_line(*unit, line, next, ierr)) {
    p = stmt_list_names(next);
    take(p);
  }
  *count = std::min(found, mx);
  if (found > mx) {
    stmt_message(*line, fmt_int(found) + " names given, at most " + fmt_int(mx) + " allowed; the rest is ignored");
    ++*ierr;
  }
}

void QVM_READDBLE(const hint* unit, const char* text, const hint* len, hint* line, const hint* a, const hint* b,
                  double* values, hint* count, const hint* maxn, hint* nerr, hlen ltext) {
  (void)len;
  const hint mx = std::max<hint>(*maxn, 0);
  hint found = 0;
  auto take = [&](const ListPiece& p) {
    for (std::string_view item : p.items) {
      hint rep = 1;
      double v = 0.0;
      if (!stmt_real_item(item, rep, v)) {
        stmt_message(*line, "\"" + std::string(item) + "\" is not a number");
        ++*nerr;
        rep = 1;
        v = 0.0;
      }
      for (hint k = found; k < std::min(found + rep, mx); ++k) values[k] = v;
      found += rep;
    }
  };
  if (should_fail("QVM_READDBLE")) {
    stmt_message(*line, "numbers not read");
    ++*nerr;
    *count = 0;
    return;
  }
  ListPiece p = stmt_list_numbers(stmt_field(text_view(text, ltext), *a, *b));
  take(p);
  std::string next;
  while (p.more && next_list_line(*unit, line, next, nerr)) {
    p = stmt_list_numbers(next);
    take(p);
  }
  *count = std::min(found, mx);
  if (found > mx) {
    stmt_message(*line, fmt_int(found) + " numbers given, at most " + fmt_int(mx) + " allowed; the rest is ignored");
    ++*nerr;
  }
}

void QVM_RDPAREN(const char* text, const hint* line, const hint* c, const hint* d, char* unit, const hint* flag,
                 hint* nerr, hlen ltext, hlen lunit) {
  (void)flag;
  if (should_fail("QVM_RDPAREN")) {
    stmt_message(*line, "unit in parentheses not read");
    ++*nerr;
    put(unit, lunit, "");
    return;
  }
  const std::string_view u = stmt_field(text_view(text, ltext), *c, *d);
  if (u.size() > lunit) {
    stmt_message(*line, "unit \"" + std::string(u) + "\" longer than " + fmt_int(static_cast<hint>(lunit)) +
                            " characters");
    ++*nerr;
  }
  put(unit, lunit, u);
}

}  // extern "C"

// Reading the value of a configuration statement and writing the boxes of
// the reactor, model, report, spline and interpolation statements.
#pragma once

#include <cmath>
#include <string_view>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "config/reader.h"
#include "host/host.h"

namespace kinrx::stmtval {

// The word value: TEXT(a:b) without leading blanks, in upper case, in the
// reader's 40-character value field (blank-padded).
// An empty range still hands the host a valid address.
inline std::string_view nonnull(std::string_view v, const Stmt& st) { return v.data() ? v : std::string_view(st.text, 0); }

inline std::string_view word_value(Reader& r, const Stmt& st) {
  char tmp[80];
  const std::string_view v = nonnull(st.value(), st);
  QVM_LTRIM(tmp, sizeof tmp, v.data(), v.size());
  QVM_UPPER(r.value, sizeof r.value, tmp, sizeof tmp);
  return {r.value, sizeof r.value};
}

// The first letters of a word value compared with a keyword.
inline bool starts(std::string_view v, std::string_view key) { return v.substr(0, key.size()) == key; }

// Numbers of TEXT(a:b) and of the index field TEXT(c:d), read by the host.
inline fint int_value(const Stmt& st) {
  const std::string_view v = nonnull(st.value(), st);
  return QVM_ATOI(v.data(), v.size());
}
inline freal real_value(const Stmt& st) {
  const std::string_view v = nonnull(st.value(), st);
  return QVM_ATOD(v.data(), v.size());
}
inline fint index_value(const Stmt& st) {
  const std::string_view v = nonnull(st.index(), st);
  return QVM_ATOI(v.data(), v.size());
}

// TEXT(1:k), k the length of TEXT(1:LEN) without trailing blanks.
inline std::string_view field(const Stmt& st) { return ftrim(st.txt()); }

// The unit in parentheses of the index field, into the reader's unit
// field; the view is blank when no unit was given.
inline std::string_view read_unit(KinCfg& a, Reader& r, Stmt& st) {
  const fint one = 1;
  fblank(r.unitfld, sizeof r.unitfld);
  QVM_RDPAREN(st.text, &st.line, &st.c, &st.d, r.unitfld, &one, a.NERR, 80, sizeof r.unitfld);
  return {r.unitfld, sizeof r.unitfld};
}

// The lines of one box, built in place.
struct BoxText {
  static constexpr flen kMax = 12;
  FLine l[kMax];
  std::string_view v[kMax];
  flen n = 0;

  FLine& add() {
    if (n == kMax) --n;  // never past the table: the last line is rebuilt
    l[n].clear();
    return l[n++];
  }
  BoxText& line(std::string_view s) {
    add().a(s);
    return *this;
  }
  // "<prefix><n>", n the line number right-aligned in six columns.
  BoxText& numbered(std::string_view prefix, const Stmt& st, std::string_view suffix = {}) {
    char n6[8];
    add().a(prefix).a(line6(n6, st.line)).a(suffix);
    return *this;
  }
  // "<prefix>"<text>"<suffix>".
  BoxText& quoted(std::string_view prefix, const Stmt& st, std::string_view suffix = {}) {
    add().a(prefix).a("\"").a(field(st)).a("\"").a(suffix);
    return *this;
  }
  const std::string_view* views() {
    for (flen i = 0; i < n; ++i) v[i] = l[i].view();
    return v;
  }
};

enum class Kind { Error, Warning };

// Writes the box with the "Reading" line; an error box counts one error.
// err_first writes it to LUERR before LUSTD.
inline void emit(KinCfg& a, BoxText& t, Kind kind, bool err_first = false) {
  FLine reading;
  reading.a("  Reading \"").a(cfg_name(a)).a("\" configuration file.");
  BoxSpec spec;
  spec.header = kind == Kind::Error ? BOX_ERROR : BOX_WARNING;
  spec.reading = reading.view();
  if (kind == Kind::Error) *a.NERR += 1;
  const fint first = err_first ? *a.LUERR : *a.LUSTD;
  const fint second = err_first ? *a.LUSTD : *a.LUERR;
  msgbox(first, second, spec, t.views(), t.n);
}

// "  Unrecognized <name> statement on line <n>" / "  "<text>"" / valid...
// in the three line breaks the statements use.
enum class Head {
  OneLine,    // "  Unrecognized NAME statement on line <n>"
  StmtBreak,  // "  Unrecognized NAME" / "  statement on line <n>"
  OnBreak,    // "  Unrecognized NAME statement" / "  on line <n>"
};

inline void unrecognized(KinCfg& a, const Stmt& st, std::string_view name, Head head,
                         std::initializer_list<std::string_view> valid) {
  BoxText t;
  FLine& l1 = t.add();
  l1.a("  Unrecognized ").a(name);
  char n6[8];
  switch (head) {
    case Head::OneLine: l1.a(" statement on line ").a(line6(n6, st.line)); break;
    case Head::StmtBreak: t.numbered("  statement on line ", st); break;
    case Head::OnBreak:
      l1.a(" statement");
      t.numbered("  on line ", st);
      break;
  }
  t.quoted("  ", st);
  for (std::string_view s : valid) t.line(s);
  emit(a, t, Kind::Error);
}

// A number right-aligned in three columns.
inline std::string_view i3(char* out, fint v) { return fmt_i(out, 8, v, 3); }

}  // namespace kinrx::stmtval

// The reference host's statement reader: the pure text functions behind
// QVM_KEYWORD, QVM_READNAME, QVM_READDBLE, QVM_RDPAREN and QVM_PARSEEQ,
// kept apart from the unit table so that they can be tested on strings.
//
// Rules of a statement file (.cfg, .mch):
// - One statement per line.  "!" and what follows it is a comment; a tab
//   counts as a blank.  Blank lines (and lines holding only a comment) are
//   skipped, but they are counted in the running line number.
// - A keyword statement is  WORDS [(index)] [= value].  WORDS are the
//   blank-separated words before the first "(" or "="; up to five are
//   delivered, upper-cased, cut or padded to four characters.  The index is
//   the text between the first "(" (when it comes before the "=") and the
//   first ")" after it; the value is the text after the first "=".  Both
//   are delivered as columns of TEXT with blanks removed at both ends; an
//   absent or empty field has its last column before its first.
// - TEXT is the line without its comment and trailing blanks, at most 80
//   characters; a longer line is cut (one error and a message).
// - Lists (names, numbers) continue on the next line when a line ends with
//   a comma.  Names are separated by commas only (a name may hold a blank);
//   numbers by commas or blanks, and "r*x" repeats x r times.  Empty items
//   (",," or a trailing comma) are no items.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// Longest TEXT that QVM_KEYWORD delivers.
constexpr std::size_t kStmtTextMax = 80;

// The line without its comment, tabs turned into blanks, trailing blanks
// (and a carriage return) removed.
std::string stmt_strip(std::string_view line);

// One keyword statement (columns are 1-based positions in text).
struct Statement {
  std::string text;          // at most kStmtTextMax characters
  bool too_long = false;     // the line had more and was cut
  bool unclosed = false;     // "(" without ")" before the "=" (or the end)
  std::string words[5];      // four characters each, blank-padded
  std::int64_t nfound = 0;   // words found before "(" or "=" (may exceed 5)
  std::int64_t a = 1, b = 0; // value columns
  std::int64_t c = 1, d = 0; // index columns
  std::int64_t eq = 0;       // column of the "=", 0 when there is none
};

// Parse a line that stmt_strip left non-empty.  limit is the longest TEXT.
Statement stmt_parse(std::string_view stripped, std::size_t limit = kStmtTextMax);

// One line of a list: its items (trimmed, in order) and whether the list
// goes on on the next line (the line ends with a comma).
struct ListPiece {
  std::vector<std::string_view> items;
  bool more = false;
};
ListPiece stmt_list_names(std::string_view s);
ListPiece stmt_list_numbers(std::string_view s);

// A real written as a list item: sign, digits, point, an exponent with E
// or D.  False when the item is not a number.  An item "r*x" is handled by
// stmt_real_item: count r (1 without "*"), the value x.
bool stmt_parse_real(std::string_view s, double& v);
bool stmt_real_item(std::string_view s, std::int64_t& repeat, double& v);

// TEXT(c:d) with blanks removed at both ends (empty when d < c; columns
// clipped to the text).
std::string_view stmt_field(std::string_view text, std::int64_t c, std::int64_t d);

// A message of the host's statement services, written on the host's
// message units (terminal and history, see messages.h).
void stmt_message(std::int64_t line, std::string_view what);

}  // namespace refhost

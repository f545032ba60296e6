// The reference host's reaction-statement tokenizer (QVM_PARSEEQ,
// QVM_GETKEYW) as a pure function on strings.
//
// A reaction statement is cut at the operators the caller passes; at every
// position the longest operator that matches wins ("<=>" before "=>"), and
// among operators of the same length the first in the table.  Each token
// is the text before its operator with blanks removed at both ends (case
// kept) and carries the code (1-based table position) of the operator that
// ends it; the last token carries 0.  Two adjacent operators leave an empty
// token between them, a statement ending with an operator an empty last
// token.
//
// A statement without any operator ("END", "REACTION MECHANISM") is
// delivered as its blank-separated words, one token each, every code 0:
// the caller sees code 0 on the first token and reads the words with
// QVM_GETKEYW.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace refhost {

struct TokenTable {
  std::vector<std::string_view> tokens;  // views into the statement
  std::vector<std::int64_t> codes;
  bool overflow = false;  // more than max_tokens: the rest was dropped
};

// Tokens of one statement (continuations already joined).  ops are the
// operator texts (an empty one never matches).  At most max_tokens tokens;
// when there would be more, the rest is dropped, the last kept token gets
// code 0 and overflow is set.  Time is linear in the statement's length.
TokenTable tokenize(std::string_view stmt, const std::vector<std::string_view>& ops, std::size_t max_tokens);

}  // namespace refhost

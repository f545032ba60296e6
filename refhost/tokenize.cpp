// The reference host's reaction-statement tokenizer: QVM_PARSEEQ and
// QVM_GETKEYW.  The cutting rules are in tokenize.h.
//
// Decisions of this host:
// - QVM_PARSEEQ skips blank and comment lines before a statement.  A line
//   whose last character (comment removed) is "&" goes on on the next
//   non-blank line; the "&" is replaced by a blank.  Every physical line
//   read adds 1 to LINE, so LINE is the statement's last line.
// - The statement that has no operator is delivered word by word (all
//   codes 0) and is consumed like any other.
// - At end of file (or when the unit fails, with a message) count is 0.
// - The caller's token and code tables hold KRX_MAX_TOKENS entries.  After
//   the last token one blank token with code 0 is written when there is
//   room, so that reading one token too far (QVM_GETKEYW of the second
//   word of "END", or the first token at end of file) gives blanks rather
//   than a token of an earlier statement.
// - More than KRX_MAX_TOKENS tokens: the rest of the statement (its
//   continuation lines are still read) is dropped, the last token kept gets
//   code -1 (so the caller can refuse the cut statement), and a message is
//   written to the error unit.
// - A token longer than the caller's token length (40) is cut.
// - QVM_GETKEYW gives blanks for an index outside 1..KRX_MAX_TOKENS.
#include "refhost/tokenize.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/stmtread.h"
#include "refhost/unittab.h"

namespace refhost {
namespace {

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void put(char* dst, std::size_t n, std::string_view src) {
  const std::size_t k = std::min(n, src.size());
  if (k > 0) std::memmove(dst, src.data(), k);
  if (n > k) std::memset(dst + k, ' ', n - k);
}

}  // namespace

TokenTable tokenize(std::string_view stmt, const std::vector<std::string_view>& ops, std::size_t max_tokens) {
  TokenTable t;
  if (max_tokens == 0) {
    t.overflow = !trim_blanks(stmt).empty();
    return t;
  }
  bool first[256] = {};
  for (std::string_view op : ops)
    if (!op.empty()) first[static_cast<unsigned char>(op[0])] = true;

  auto emit = [&](std::string_view tok, std::int64_t code) {
    if (t.tokens.size() == max_tokens) {
      t.overflow = true;
      return false;
    }
    t.tokens.push_back(trim_blanks(tok));
    t.codes.push_back(code);
    return true;
  };

  const std::size_t n = stmt.size();
  std::size_t start = 0;
  bool any_op = false;
  for (std::size_t i = 0; i < n && !t.overflow;) {
    if (first[static_cast<unsigned char>(stmt[i])]) {
      std::size_t best = 0;
      std::int64_t code = 0;
      for (std::size_t k = 0; k < ops.size(); ++k) {
        const std::string_view op = ops[k];
        if (op.size() > best && stmt.compare(i, op.size(), op) == 0) {
          best = op.size();
          code = static_cast<std::int64_t>(k) + 1;
        }
      }
      if (best > 0) {
        any_op = true;
        if (!emit(stmt.substr(start, i - start), code)) break;
        i += best;
        start = i;
        continue;
      }
    }
    ++i;
  }
  if (!any_op) {
    // No operator: the blank-separated words, all with code 0.
    for (std::size_t i = 0; i < n;) {
      while (i < n && stmt[i] == ' ') ++i;
      if (i >= n) break;
      std::size_t j = i;
      while (j < n && stmt[j] != ' ') ++j;
      if (!emit(stmt.substr(i, j - i), 0)) break;
      i = j;
    }
  } else if (!t.overflow) {
    emit(stmt.substr(start), 0);
  }
  if (t.overflow && !t.codes.empty()) t.codes.back() = -1;
  return t;
}

}  // namespace refhost

using namespace refhost;

extern "C" {

void QVM_PARSEEQ(const hint* unit, hint* line, const hint* nops, const char* ops, const hint* oplens, hint* codes,
                 char* tokens, hint* count, hlen lops, hlen ltok) {
  constexpr auto kMax = static_cast<std::size_t>(KRX_MAX_TOKENS);
  auto finish = [&](const TokenTable* t) {
    const std::size_t n = t != nullptr ? t->tokens.size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
      put(tokens + i * ltok, ltok, t->tokens[i]);
      codes[i] = t->codes[i];
    }
    if (n < kMax) {
      put(tokens + n * ltok, ltok, "");
      codes[n] = 0;
    }
    *count = static_cast<hint>(n);
  };
  if (should_fail("QVM_PARSEEQ")) {
    stmt_message(*line, "reaction statement not read from unit " + std::to_string(*unit));
    finish(nullptr);
    return;
  }

  std::string stmt, raw;
  bool have = false;  // a line of the statement was read
  bool done = false;
  while (!done && unit_read_line(*unit, raw)) {
    ++*line;
    std::string s = stmt_strip(raw);
    if (s.empty()) continue;
    have = true;
    if (s.back() == '&') {
      s.back() = ' ';
    } else {
      done = true;
    }
    stmt += s;
    if (!done) stmt += ' ';
  }
  if (!done && unit_read_error(*unit)) {
    stmt_message(*line, unit_is_open(*unit) ? "read error on unit " + std::to_string(*unit)
                                            : "unit " + std::to_string(*unit) + " is not open");
  }
  if (!have || trim_blanks(stmt).empty()) {
    finish(nullptr);
    return;
  }

  std::vector<std::string_view> opv;
  const hint nop = std::max<hint>(*nops, 0);
  opv.reserve(static_cast<std::size_t>(nop));
  for (hint k = 0; k < nop; ++k) {
    const hint l = std::clamp<hint>(oplens[k], 0, static_cast<hint>(lops));
    opv.emplace_back(ops + static_cast<std::size_t>(k) * lops, static_cast<std::size_t>(l));
  }
  const TokenTable t = tokenize(stmt, opv, kMax);
  if (t.overflow)
    stmt_message(*line, "reaction statement of more than " + std::to_string(KRX_MAX_TOKENS) +
                            " tokens; the rest of the statement is ignored");
  finish(&t);
}

void QVM_GETKEYW(char* res, hlen lres, const char* tokens, hint* index, hlen ltok) {
  const hint i = *index;
  if (i >= 1 && i <= KRX_MAX_TOKENS)
    put(res, lres, std::string_view(tokens + static_cast<std::size_t>(i - 1) * ltok, ltok));
  else
    put(res, lres, "");
  *index = i + 1;
}

}  // extern "C"

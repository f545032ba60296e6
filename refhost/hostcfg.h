// The reference host's general options and its own configuration
// statements (QVM_GENINIT, QVM_GENCFG, QVM_THERMCFG).
//
// GENOPT (100 words, all 0 after QVM_GENINIT):
//   word 1  model build level: 0 all, 1 count only, 2 and 3 the first
//           partial level, 4 the second partial level
//   words 4, 7, 29  options of the host's flash (0)
//
// The host's statements (words compared on four letters, as delivered by
// the statement reader):
//   MODEL BUILD LEVEL = ALL | COUNTONLY | NONE | 0..4   (general handler;
//       the configuration reader hands it over for values other than NONE
//       and COUNTONLY)
//   THERMODYNAMIC METHOD = IDEAL                         (THERMO word 1 := 1)
//   THERMO COMPONENT RANGE = first, last                 (V1, V2 := first, last)
// No other statement is taken, so the handlers never take one of the
// configuration reader's statements.  A statement of the host's with a bad
// value is taken, reported on both message units and counted as one error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace refhost {

struct HostStatement {
  std::string words[5];  // the delivered 4-character words (THERMCFG: three)
  std::string text;      // statement text, trailing blanks removed
  std::string value;     // TEXT(a:b), blanks removed at both ends
  std::int64_t line = 0;
};

// Tests: a hook offered every statement that the handler does not take
// itself; returning true makes the handler accept it.  An empty function
// removes the hook.
using StatementHook = std::function<bool(const HostStatement&)>;
void set_gencfg_hook(StatementHook hook);
void set_thermcfg_hook(StatementHook hook);

}  // namespace refhost

// Boxed messages on the two message units.
//
// A box is: an empty line, the header, an empty line, optionally a
// "Reading" line naming the file and an empty line, the text lines, and
// optionally the closing (an empty line and the closing rule).  Every line
// is written from column 6 (five blanks before it); an empty line is a line
// with nothing on it.  The box goes to the first unit and then to the
// second, also when both are the same unit.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

// Header forms.
extern const std::string_view BOX_ERROR;      // 52 characters
extern const std::string_view BOX_ERROR56;    // 56 characters
extern const std::string_view BOX_WARNING;    // "+--------------------- Warning ---------------------+", 53
extern const std::string_view BOX_WARNING52;  // 52 characters, "WARNING" from column 24 (reaction-set checks)
extern const std::string_view BOX_WARNING52B; // 52 characters, "WARNING" from column 25 (user variable naming)
extern const std::string_view BOX_WARNING54;  // 54 characters
extern const std::string_view BOX_RULE;       // "+--------------------------------------------------+"

struct BoxSpec {
  std::string_view header = BOX_ERROR;
  std::string_view reading;          // the "Reading" line; empty: none
  bool rule = true;                  // closing: empty line (see blank_before_rule) and the rule
  bool blank_after_reading = true;   // empty line between the Reading line and the text
  bool blank_after_header = true;    // empty line after the header
  bool blank_before_rule = true;     // with rule: empty line between the text and the rule
};

void msgbox(fint first_unit, fint second_unit, const BoxSpec& spec, const std::string_view* lines, flen nlines);
inline void msgbox(fint first_unit, fint second_unit, const BoxSpec& spec,
                   std::initializer_list<std::string_view> lines) {
  msgbox(first_unit, second_unit, spec, lines.begin(), lines.size());
}

// Write one line to a unit (no column shift).  Lines longer than the
// writer's buffer (512 characters) are cut.  A line the host refuses is
// counted in WRITE_FAILURES (shared_state.h).
void put_line(fint unit, std::string_view line);
// Write one line from column 6 (a box line written on its own).
void put_box_line(fint unit, std::string_view text);
// The closing of a box written on its own: an empty line and the rule.
void msgbox_close(fint unit);

}  // namespace kinrx

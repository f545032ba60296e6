// Boxed messages on the two message units.
//
// A box is: an empty line, the header, an empty line, optionally a
// "Reading" line naming the file and an empty line, the text lines, an
// empty line and optionally the closing rule.  Every line is written from
// column 6.  The box goes to the first unit and then to the second.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

// Header forms.
extern const std::string_view BOX_ERROR;      // 52 characters
extern const std::string_view BOX_ERROR56;    // 56 characters
extern const std::string_view BOX_WARNING;    // "+--------------------- Warning ---------------------+", 53
extern const std::string_view BOX_WARNING52;  // 52 characters
extern const std::string_view BOX_WARNING54;  // 54 characters
extern const std::string_view BOX_RULE;       // "+--------------------------------------------------+"

struct BoxSpec {
  std::string_view header = BOX_ERROR;
  std::string_view reading;          // the "Reading" line; empty: none
  bool rule = true;                  // closing rule
  bool blank_after_reading = true;   // empty line between the Reading line and the text
};

void msgbox(fint first_unit, fint second_unit, const BoxSpec& spec, const std::string_view* lines, flen nlines);
inline void msgbox(fint first_unit, fint second_unit, const BoxSpec& spec,
                   std::initializer_list<std::string_view> lines) {
  msgbox(first_unit, second_unit, spec, lines.begin(), lines.size());
}

// Write one line to a unit (no column shift).
void put_line(fint unit, std::string_view line);

}  // namespace kinrx

// Boxed messages (see msgbox.h).
#include "common/msgbox.h"

#include <cstring>

#include "common/shared_state.h"
#include "host/hostio.h"

namespace kinrx {

// A const at namespace scope is local to its file by default; extern lets other files link to
// these strings.
extern const std::string_view BOX_ERROR = "+---------------------- ERROR ---------------------+";
extern const std::string_view BOX_ERROR56 = "+---------------------- ERROR -------------------------+";
extern const std::string_view BOX_WARNING = "+--------------------- Warning ---------------------+";
extern const std::string_view BOX_WARNING52 = "+--------------------- WARNING --------------------+";
extern const std::string_view BOX_WARNING52B = "+---------------------- WARNING -------------------+";
extern const std::string_view BOX_WARNING54 = "+---------------------- WARNING ---------------------+";
extern const std::string_view BOX_RULE = "+--------------------------------------------------+";

namespace {

constexpr flen kLineCap = 512;
constexpr flen kIndent = 5;

}  // namespace

void put_line(fint unit, std::string_view line) {
  const hint u = unit;
  hint ierr = 0;
  // A line of 600 characters goes out as its first 512, and the cut is not counted as a failure.
  const flen n = line.size() < kLineCap ? line.size() : kLineCap;
  // An empty view may hold a null pointer, so the host gets a valid address with length 0.
  static const char kEmpty[1] = {' '};
  KRXIO_WRITE(&u, n > 0 ? line.data() : kEmpty, &ierr, n);
  // A refused line is not retried, and the later lines of a box are still attempted.
  if (ierr != 0) ++WRITE_FAILURES;
}

void put_box_line(fint unit, std::string_view text) {
  // Without this branch an empty text would go out as five blanks.
  if (text.empty()) {
    put_line(unit, {});
    return;
  }
  char buf[kLineCap];
  std::memset(buf, ' ', kIndent);
  // The indent takes part of the buffer, which leaves 512 - 5 = 507 characters for the text.
  const flen n = text.size() < kLineCap - kIndent ? text.size() : kLineCap - kIndent;
  std::memcpy(buf + kIndent, text.data(), n);
  put_line(unit, {buf, kIndent + n});
}

void msgbox_close(fint unit) {
  put_line(unit, {});
  put_box_line(unit, BOX_RULE);
}

namespace {

void box_to(fint unit, const BoxSpec& spec, const std::string_view* lines, flen nlines) {
  put_line(unit, {});
  put_box_line(unit, spec.header);
  if (spec.blank_after_header) put_line(unit, {});
  if (!spec.reading.empty()) {
    put_box_line(unit, spec.reading);
    if (spec.blank_after_reading) put_line(unit, {});
  }
  for (flen k = 0; k < nlines; ++k) put_box_line(unit, lines[k]);
  if (spec.rule) {
    if (spec.blank_before_rule) put_line(unit, {});
    put_box_line(unit, BOX_RULE);
  }
}

}  // namespace

void msgbox(fint first_unit, fint second_unit, const BoxSpec& spec, const std::string_view* lines, flen nlines) {
  // A null list gives a box without text lines, whatever count came with it.
  if (lines == nullptr) nlines = 0;
  box_to(first_unit, spec, lines, nlines);
  box_to(second_unit, spec, lines, nlines);
}

}  // namespace kinrx

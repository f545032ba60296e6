// The reference host's file services beyond the unit table: the open
// specifier, closing with a status, and the pause counter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "refhost/unittab.h"

namespace refhost {

// An open specifier as QVM_OPEN reads it ("STATUS=OLD, READONLY",
// "STATUS=UNKNOWN, ACCESS=SEQUENTIAL, FORM=UNFORMATTED", ...).  Keywords
// and values ignore case and blanks; a missing STATUS is UNKNOWN.
struct OpenSpec {
  enum class Status { Old, New, Unknown } status = Status::Unknown;
  bool readonly = false;
  bool unformatted = false;
  bool ok = true;          // false: a keyword or value the host does not know
  std::string error;       // what was not understood
};
OpenSpec parse_open_spec(std::string_view spec);

// The path QVM_OPEN opens for <dir><name>.<ext>: trailing blanks removed,
// a separator supplied after a directory that lacks one, and when that
// exact file does not exist, the file of that directory whose name matches
// ignoring case (the first in name order).  The exact path when none does.
std::string resolve_path(std::string_view dir, std::string_view name, std::string_view ext);

// Close unit with a status text: "KEEP" or "DELETE", with or without
// "STATUS=", any case; blank is KEEP.  An unknown status closes the unit,
// keeps the file and fails.  0 when closed as asked.
int close_with_status(std::int64_t unit, std::string_view status);

// QVM_PAUSE: calls since the last reset.  The pause waits for the user
// only when the host program asked for it (set_pause_wait), standard input
// and output are terminals and KINRX_TEST is not set; otherwise it only
// counts.
std::int64_t pause_count();
void reset_pause_count();
void set_pause_wait(bool on);

}  // namespace refhost

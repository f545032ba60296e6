/*
 * Writes a message line to up to two units, falling back to standard error when neither takes it.
 */
#include "refhost/messages.h"

#include <cstdio>

#include "refhost/unittab.h"

namespace refhost {

void host_message(std::int64_t lustd, std::int64_t luerr, std::string_view line) {
  bool told = lustd >= 0 && unit_write_line(lustd, line);
  // The write stands before "|| told" so that luerr gets the line even when lustd already took it.
  if (luerr >= 0 && luerr != lustd) told = unit_write_line(luerr, line) || told;
  if (!told) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void host_message(std::string_view line) { host_message(unit_for_purpose("STD"), unit_for_purpose("ERR"), line); }

}  // namespace refhost

// The reference host's own messages: what its statement reader, units
// service, option statements and component data write when something is
// wrong.  They go where the library's messages go, one line at a time:
// first to the terminal unit, then to the history unit.
#pragma once

#include <cstdint>
#include <string_view>

namespace refhost {

// Write line on lustd and then on luerr (once when they are the same unit;
// a negative unit is none).  When neither unit takes the line, standard
// error does, so that no message is lost.
void host_message(std::int64_t lustd, std::int64_t luerr, std::string_view line);

// The same on the host's own message units, the "STD" and "ERR" purposes
// (for services that are not handed the message units of a call).
void host_message(std::string_view line);

}  // namespace refhost

// Report paging of the reference host.  QVM_PAGE writes one line holding
// a single form-feed character (ASCII 12) on the unit, the conventional
// page break of line-printer text, and counts the pages of each unit.
#pragma once

#include <cstdint>

namespace refhost {

constexpr char kPageBreak = '\f';

// QVM_PAGE calls on the unit since the last reset.
std::int64_t page_count(std::int64_t unit);
void reset_page_counts();

}  // namespace refhost

// QVM_PAGE: a new report page on a unit (see paging.h).
#include "refhost/paging.h"

#include <map>
#include <string_view>

#include "host/host_report.h"
#include "refhost/unittab.h"

namespace refhost {
namespace {
std::map<std::int64_t, std::int64_t>& pages() {
  static std::map<std::int64_t, std::int64_t> p;
  return p;
}
}  // namespace

std::int64_t page_count(std::int64_t unit) {
  auto it = pages().find(unit);
  return it == pages().end() ? 0 : it->second;
}
void reset_page_counts() { pages().clear(); }

}  // namespace refhost

extern "C" void QVM_PAGE(const hint* unit) {
  ++refhost::pages()[*unit];
  const char brk = refhost::kPageBreak;
  refhost::unit_write_line(*unit, std::string_view(&brk, 1));
}

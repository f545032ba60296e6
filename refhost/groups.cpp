// QVM_MAXGROUP and the call log of G_QVM_THERMO (see groups.h).
#include "refhost/groups.h"

#include "host/host_props.h"

namespace refhost {
namespace {
std::int64_t g_limit = kDefaultMaxGroup;
// A function-local static is built on first use, so logging works even during static
// initialisation.
std::vector<std::int64_t>& calls() {
  static std::vector<std::int64_t> c;
  return c;
}
}  // namespace

void set_max_group(std::int64_t limit) { g_limit = limit; }
void reset_max_group() { g_limit = kDefaultMaxGroup; }
// This is the live log, not a snapshot: later calls and clears change what the reference shows.
const std::vector<std::int64_t>& gthermo_calls() { return calls(); }
void clear_gthermo_calls() { calls().clear(); }
void log_gthermo_call(std::int64_t g) { calls().push_back(g); }

}  // namespace refhost

extern "C" hint QVM_MAXGROUP() { return refhost::g_limit; }

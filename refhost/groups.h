// The reference host's direction limit of the derivative-capable property
// routine, and a log of its calls for tests.
//
// QVM_MAXGROUP answers kDefaultMaxGroup (every direction of the largest
// component list at once) unless a test set another limit; the set limit
// is returned as it is, also when it is 0 or negative.  G_QVM_THERMO
// refuses a call with more directions than the limit in force.
#pragma once

#include <cstdint>
#include <vector>

namespace refhost {

constexpr std::int64_t kDefaultMaxGroup = 202;

void set_max_group(std::int64_t limit);
void reset_max_group();

// Direction counts of the G_QVM_THERMO calls since the last clear, in call
// order (refused calls included).
const std::vector<std::int64_t>& gthermo_calls();
void clear_gthermo_calls();
void log_gthermo_call(std::int64_t g);

}  // namespace refhost

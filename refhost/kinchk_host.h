// The model check as a host calls it after a configuration pass: the
// pass's option vectors and extended-reaction count against the mechanism
// set of slot 1, boxes on the given units, errors added to the pass's
// error counter.
#pragma once

#include <cstdint>
#include <string_view>

#include "refhost/kincfg_host.h"

namespace refhost {

// Runs QVX_KINCHK for the model `model` (the configuration's name) and the
// mechanism set held in slot 1; returns the errors it added to the pass's
// NERR.
std::int64_t call_kinchk(KinCfgHost& h, std::string_view model, std::int64_t lustd, std::int64_t luerr);

}  // namespace refhost

// The feed as a reactor block's host specifies it: the molar enthalpy and
// molar volume of the configuration's feed from the host's property
// routine, at the feed's temperature, pressure and composition, in the
// reacting phase (CFGOPT word 29: 292 liquid, otherwise vapour).
#pragma once

#include "refhost/driver.h"

namespace refhost {

// h and v of the feed; on a failure of the property routine the run's
// message units say so and h, v hold what the routine left.
void feed_enthalpy_volume(BlockRun& run, double& h, double& v);

}  // namespace refhost

// Unit factors of the tube groups (common/hostunits.h asks the host).
#pragma once

#include "common/ftypes.h"
#include "common/hostunits.h"

namespace kinrx {

// The factor of the host heat flow into the product of the host molar flow
// and molar enthalpy units, so that F·h + c·Q adds in host units
// ("kmol/h" 0, "kcal/kmol" -1, "kcal/h" +1).
freal heat_flow_factor(fint lustd, fint luerr, fint* nerr);

}  // namespace kinrx

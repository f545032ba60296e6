/*
 * Delegates the heat flow conversion to unit_factor, giving each unit its exponent.
 */
#include "reactors/tube/tubeunits.h"

namespace kinrx {

freal heat_flow_factor(fint lustd, fint luerr, fint* nerr) {
  return unit_factor({{"kmol/h", 0}, {"kcal/kmol", -1}, {"kcal/h", +1}}, lustd, luerr, nerr);
}

}  // namespace kinrx

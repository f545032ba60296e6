// Conversion factors of the bed's equation groups, from the host's units
// service (common/hostunits.h): a fixed table of units, each looked up as
// the host's unit of its quantity class or as exactly that unit, and coded
// +1 (multiply), -1 (divide) or 0 (the target unit).  Lookup and
// conversion failures are counted by the host in the error word handed in.
#pragma once

#include <cstddef>

#include "common/ftypes.h"
#include "common/hostunits.h"

namespace kinrx::bfb {

// The factor of a table of at most MAX_UNIT_TERMS units.
template <std::size_t N>
freal unit_factor(const UnitTerm (&terms)[N], fint lustd, fint luerr, fint* nerr) {
  static_assert(N <= static_cast<std::size_t>(MAX_UNIT_TERMS));
  return kinrx::unit_factor(terms, static_cast<fint>(N), lustd, luerr, nerr);
}

// The feed's mass flow per bed mass into a rate per hour (the space
// velocity of BFBOUT and of the start values): molar flow times molecular
// weight is a mass flow in the host's mass and time units when the host's
// amount and mass units agree (kmol with kg, lbmol with lb), so only their
// ratio and the host's time unit are converted.
inline constexpr UnitTerm kSpaceVelocityUnits[] = {{"kg", 0}, {"kmol/h", +1}, {"h", +1, true}};

}  // namespace kinrx::bfb

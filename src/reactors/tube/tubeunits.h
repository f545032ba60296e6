// Unit factors of the tube groups, asked of the host's units service on
// every call: each named unit is resolved either to the host's unit of its
// quantity class (QVM_EUCDEF) or to exactly that unit (QVM_EUCINDEX), and
// the list is combined by QVM_EUCCONV with the given exponent codes.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

struct UnitTerm {
  std::string_view name;
  fint code;           // +1, -1 or 0 (QVM_EUCCONV)
  bool exact = false;  // true: exactly this unit; false: the host unit of its class
};

// The factor (and, where asked, the offset) of the combined units.  Host
// failures are added to *nerr (a null nerr counts them nowhere).  At most
// eight terms.
freal unit_factor(std::initializer_list<UnitTerm> terms, fint lustd, fint luerr, fint* nerr,
                  freal* offset = nullptr);

// The factor of the host heat flow into the product of the host molar flow
// and molar enthalpy units, so that F·h + c·Q adds in host units
// ("kmol/h" 0, "kcal/kmol" -1, "kcal/h" +1).
freal heat_flow_factor(fint lustd, fint luerr, fint* nerr);

}  // namespace kinrx

// Conversion factors from the host's units service, as the equation groups
// of every reactor family ask for them on each call: each named unit is
// resolved either to the host's unit of its quantity class (QVM_EUCDEF) or
// to exactly that unit (QVM_EUCINDEX), and the list is combined by
// QVM_EUCCONV with the given exponent codes (+1 multiply, -1 divide, 0 the
// target unit).  Failures are counted by the host in the error word handed
// in.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

struct UnitTerm {
  std::string_view name;
  fint code;           // +1, -1 or 0
  bool exact = false;  // true: exactly this unit; false: the host unit of its class
};

constexpr fint MAX_UNIT_TERMS = 12;

// The factor (and, where asked, the offset) of at most MAX_UNIT_TERMS
// units.  A null nerr counts the failures nowhere.
freal unit_factor(const UnitTerm* terms, fint count, fint lustd, fint luerr, fint* nerr, freal* offset = nullptr);
inline freal unit_factor(std::initializer_list<UnitTerm> terms, fint lustd, fint luerr, fint* nerr,
                         freal* offset = nullptr) {
  return unit_factor(terms.begin(), static_cast<fint>(terms.size()), lustd, luerr, nerr, offset);
}

}  // namespace kinrx

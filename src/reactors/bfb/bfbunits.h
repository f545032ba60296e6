// Conversion factors of the bed's equation groups, from the host's units
// service.
//
// A factor is named by a list of units, each looked up either as the
// host's unit of the named unit's quantity class or as exactly the named
// unit, and coded +1 (multiply), -1 (divide) or 0 (the target unit); the
// host combines them into one factor.  Lookup and conversion failures are
// counted by the host in the error word handed in.
#pragma once

#include "common/ftypes.h"

namespace kinrx::bfb {

enum class Lookup { Class, Exact };

struct UnitTerm {
  const char* name;
  Lookup lookup;
  fint code;
};

constexpr fint kMaxUnitTerms = 12;  // MAX_UNIT_TERMS of common/hostunits.h

// The factor of a list of at most kMaxUnitTerms units.
freal unit_factor(const UnitTerm* terms, fint count, fint lustd, fint luerr, fint* nerr);
template <fint N>
freal unit_factor(const UnitTerm (&terms)[N], fint lustd, fint luerr, fint* nerr) {
  static_assert(N <= kMaxUnitTerms);
  return unit_factor(terms, N, lustd, luerr, nerr);
}

}  // namespace kinrx::bfb

/*
 * Copies a table of unit terms into the shared conversion service's own term type, turning the
 * lookup kind into an exact-match flag, and returns that service's factor.
 */
#include "reactors/bfb/bfbunits.h"

#include <string_view>

#include "common/hostunits.h"

namespace kinrx::bfb {

freal unit_factor(const UnitTerm* terms, fint count, fint lustd, fint luerr, fint* nerr) {
  kinrx::UnitTerm list[kMaxUnitTerms];
  if (count > kMaxUnitTerms) count = kMaxUnitTerms;
  for (fint k = 0; k < count; ++k)
    list[k] = {std::string_view(terms[k].name), terms[k].code, terms[k].lookup == Lookup::Exact};
  return kinrx::unit_factor(list, count, lustd, luerr, nerr);
}

}  // namespace kinrx::bfb

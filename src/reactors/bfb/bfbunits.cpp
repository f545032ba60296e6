#include "reactors/bfb/bfbunits.h"

#include <cstring>

#include "host/host.h"

namespace kinrx::bfb {

freal unit_factor(const UnitTerm* terms, fint count, fint lustd, fint luerr, fint* nerr) {
  fint idx[kMaxUnitTerms] = {};
  fint codes[kMaxUnitTerms] = {};
  fint dummy = 0;
  fint* err = nerr != nullptr ? nerr : &dummy;
  if (count > kMaxUnitTerms) count = kMaxUnitTerms;
  for (fint k = 0; k < count; ++k) {
    const UnitTerm& t = terms[k];
    const flen len = std::strlen(t.name);
    if (t.lookup == Lookup::Class) {
      char label[32];
      QVM_EUCDEF(t.name, label, &idx[k], err, len, sizeof label);
    } else {
      QVM_EUCINDEX(t.name, &idx[k], err, len);
    }
    codes[k] = t.code;
  }
  freal factor = 1.0, offset = 0.0;
  QVM_EUCCONV(idx, codes, &count, &factor, &offset, &lustd, &luerr, err);
  return factor;
}

}  // namespace kinrx::bfb

/*
 * Looks up a host unit index for each term, then has one host call combine them with their codes
 * into a factor and offset.
 */
#include "common/hostunits.h"

#include "host/host.h"

namespace kinrx {

freal unit_factor(const UnitTerm* terms, fint count, fint lustd, fint luerr, fint* nerr, freal* offset) {
  fint idx[MAX_UNIT_TERMS] = {};
  fint codes[MAX_UNIT_TERMS] = {};
  fint scratch = 0;
  // The host calls get a valid error word even when the caller passes null.
  fint* err = nerr != nullptr ? nerr : &scratch;
  if (count > MAX_UNIT_TERMS) count = MAX_UNIT_TERMS;
  for (fint k = 0; k < count; ++k) {
    const UnitTerm& t = terms[k];
    char label[32];
    if (t.exact)
      QVM_EUCINDEX(t.name.data(), &idx[k], err, t.name.size());
    else
      QVM_EUCDEF(t.name.data(), label, &idx[k], err, t.name.size(), sizeof label);
    codes[k] = t.code;
  }
  freal f = 1.0, o = 0.0;
  QVM_EUCCONV(idx, codes, &count, &f, &o, &lustd, &luerr, err);
  if (offset != nullptr) *offset = o;
  return f;
}

}  // namespace kinrx

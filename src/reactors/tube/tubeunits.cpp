#include "reactors/tube/tubeunits.h"

#include "host/host.h"

namespace kinrx {

freal unit_factor(std::initializer_list<UnitTerm> terms, fint lustd, fint luerr, fint* nerr, freal* offset) {
  constexpr fint kMax = 8;
  fint idx[kMax] = {};
  fint codes[kMax] = {};
  fint scratch = 0;
  fint* err = nerr != nullptr ? nerr : &scratch;
  fint n = 0;
  for (const UnitTerm& t : terms) {
    if (n == kMax) break;
    char label[16];
    if (t.exact)
      QVM_EUCINDEX(t.name.data(), &idx[n], err, t.name.size());
    else
      QVM_EUCDEF(t.name.data(), label, &idx[n], err, t.name.size(), sizeof label);
    codes[n] = t.code;
    ++n;
  }
  freal f = 1.0, o = 0.0;
  QVM_EUCCONV(idx, codes, &n, &f, &o, &lustd, &luerr, err);
  if (offset != nullptr) *offset = o;
  return f;
}

freal heat_flow_factor(fint lustd, fint luerr, fint* nerr) {
  return unit_factor({{"kmol/h", 0}, {"kcal/kmol", -1}, {"kcal/h", +1}}, lustd, luerr, nerr);
}

}  // namespace kinrx

// The stirred tank's report: title, the feed and product summary in
// weight and mole percent and, when the kinetic parameters come from the
// model, the extended reactions with their current stoichiometry and
// product groups.  Every number is read from the tank's variable vector
// through its layout table.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

struct CstrRptIn {
  fint lurpt = 0;
  const char* modttl = nullptr;  // 32 characters
  const char* moddesc = nullptr;
  flen lmoddesc = 0;
  const char* mechid = nullptr;
  flen lmechid = 0;
  Vec<const freal> x;
  fint ncomp = 0, next = 0;
  Vec<const fint> cfgopt;  // words 6, 10, 21
  Mat<fint> rxnrec;
  Vec<fint> intrptr, intpptr, intridx, intpidx;
  Vec<freal> intrcoef, intpcoef;
  Vec<fint> extrxn, extngr, exgptr, exgidx;
  Vec<freal> exgmul;
  const fint* comp_id = nullptr;
  Vec<const freal> mwcomp;
  Vec<const fint> vidxtab;  // 37
  StrArr abbrlst;           // the interface's 200 names of 32 characters
  Vec<fint> abbrlen;        // 200
  fint* nerr = nullptr;     // handed to the host's abbreviation call
};

// Nothing is written when CFGOPT word 10 is 0.  The mean molecular weight
// of a stream divides its weight percentages; with a mean of 0 (a vector
// straight from the fresh start) they print as 0.
void CSTRRPT(const CstrRptIn& in);

}  // namespace kinrx

// The layout exports' common arguments as views (see layout_in.h).
#include "reactors/layout_in.h"

#include <algorithm>

#include "common/limits.h"

namespace kinrx {

// Binds the raw argument pointers of a layout export into one LayoutIn: the counts are copied by
// value, the arrays stay the caller's and are only viewed, so they must outlive the result.
LayoutIn layout_in(const fint* NCOMP, const fint* NRXN, const fint* NREV, const fint* NEXTCF, const fint* NEXGRP,
                   const fint* NTEXP, const fint* NACTCL, const fint* CFGOPT, const fint* KINOPT, const fint* RXNREC,
                   const fint* USRCLS) {
  LayoutIn in;
  in.ncomp = *NCOMP;
  in.nrxn = *NRXN;
  in.nrev = *NREV;
  in.nextcf = *NEXTCF;
  in.nexgrp = *NEXGRP;
  in.ntexp = *NTEXP;
  in.nactcl = *NACTCL;
  in.cfgopt = Vec<const fint>(CFGOPT, CFGOPT_WORDS);
  in.kinopt = Vec<const fint>(KINOPT, KINOPT_WORDS);
  in.rxnrec = Mat<const fint>(RXNREC, RXNREC_WORDS, std::max<fint>(in.nrxn, 0));
  // The second index starts at 0, so column 0 is addressable beside the class columns;
  // layout_nuser reads its words there.
  in.usrcls = Mat<const fint>(USRCLS, 10, MAX_USER_CLASSES + 1, 1, 0);
  return in;
}

fint layout_nuser(const LayoutIn& in) {
  fint nuser = 0;
  for (fint w = 2; w <= 7; ++w) nuser += in.usrcls(w, 0);
  return nuser;
}

}  // namespace kinrx

// What every layout export reads (PFRVIDX, TBRVIDX, BFBVIDX, CSTRVIDX):
// the seven counts, CFGOPT, KINOPT, RXNREC and USRCLS, bound into views
// from the export's arguments (NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP,
// NACTCL, then after NGRP: CFGOPT, KINOPT, RXNREC, USRCLS).  Which words a
// family reads is its layout's business.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

struct LayoutIn {
  fint ncomp = 0, nrxn = 0, nrev = 0, nextcf = 0, nexgrp = 0, ntexp = 0, nactcl = 0;
  Vec<const fint> cfgopt;  // CFGOPT(40)
  Vec<const fint> kinopt;  // KINOPT(15)
  Mat<const fint> rxnrec;  // RXNREC(24, NRXN); no columns for NRXN < 1
  Mat<const fint> usrcls;  // USRCLS(10, 0:40)
};

LayoutIn layout_in(const fint* NCOMP, const fint* NRXN, const fint* NREV, const fint* NEXTCF, const fint* NEXGRP,
                   const fint* NTEXP, const fint* NACTCL, const fint* CFGOPT, const fint* KINOPT, const fint* RXNREC,
                   const fint* USRCLS);

// The words of the user blocks: the sum of USRCLS(2..7, 0) as they stand.
fint layout_nuser(const LayoutIn& in);

}  // namespace kinrx

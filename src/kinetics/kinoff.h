// The offset table KOFF of the kinetic rate block's local vector.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

constexpr fint KOFF_ENTRIES = 27;

// KINOFF: the 27 start positions of the blocks of the kinetic block's local
// vector (positions 1 to KOFF(27) - 1), from the model counts, CFGOPT words
// 14 and 30, KINOPT word 13 and USRCLS column 0 words 2 to 7:
//    1 stream scalars (5)             15 rate constants (NRXN)
//    2 component values (NCOMP)       16 equilibrium constants (NREV)
//    3 surface temperature (1)        17 rates (NRXN)
//    4 activity block (NACTCL + 1)    18 net generation (NCOMP)
//    5 reference temperature (1)      19 user global discretized (USRCLS(2,0))
//    6 first rate parameter (NRXN)    20 user global nondiscretized (USRCLS(5,0))
//    7 second rate parameter (NRXN)   21 user class discretized (USRCLS(4,0))
//    8 temperature exponents (NTEXP)  22 user class nondiscretized (USRCLS(7,0))
//    9 equilibrium multipliers (NREV) 23 user reaction discretized (USRCLS(3,0))
//   10 equilibrium coefficients (4 NREV) 24 user reaction nondiscretized (USRCLS(6,0))
//   11 extended coefficients (NEXTCF) 25, 26 scaling slots s1, s2 (CFGOPT(30) = 1)
//   12 mean molecular weight (1)      27 one past the last position
//   13 molar density (1)
//   14 rate-basis concentrations (NCOMP)
// Entry 3 exists only when CFGOPT(14) = 2 and entry 5 only when KINOPT(13)
// = 132; otherwise they are 0.  Without scaling KOFF(25) = KOFF(26) =
// KOFF(27).  A negative count is taken as 0.  Returns false (the table then
// holds the largest positions) when the vector would not fit in a word.
// Pure: reads only its arguments.
bool KINOFF(fint ncomp, fint nrxn, fint nrev, fint nextcf, fint ntexp, fint nactcl, Vec<const fint> cfgopt,
            Vec<const fint> kinopt, Mat<const fint> usrcls, Vec<fint> koff);

}  // namespace kinrx

// The stirred tank's variable layout: the position table VIDXTAB (37
// entries; entry k is the first position of block k, entry 37 one past the
// last variable), the gather lists of its seven equation groups (GPTR, 8
// entries, and GIDX) and the number of variables.
//
// The tank has one "point": its whole variable vector is one local vector,
// and a GIDX entry is a position in the host's variable vector.
#pragma once

#include "common/ftypes.h"
#include "reactors/layout_in.h"

namespace kinrx {

// The blocks of the layout, in position order.
enum CstrLayoutBlock : fint {
  CB_FEED = 1,    // feed stream scalars (5)
  CB_FEEDX,       // feed mole fractions (n)
  CB_FEEDMW,      // feed mean molecular weight
  CB_FEEDRHO,     // feed molar density
  CB_FEEDB,       // feed composition in the stream basis (n)
  CB_PROD,        // product stream scalars (5)
  CB_PRODX,       // product mole fractions (n)
  CB_PRODMW,      // product mean molecular weight
  CB_PRODRHO,     // product molar density
  CB_PRODB,       // product composition in the stream basis (n)
  CB_VOL,         // reactor volume
  CB_TAU,         // residence time
  CB_HOLD1,       // first holdup word (CFGOPT(30) = 1)
  CB_HOLD2,       // second holdup word (CFGOPT(30) = 1)
  CB_ACT,         // activity factors (NACTCL + 1)
  CB_TREF,        // reference temperature (KINOPT(13) = 132)
  CB_LNA,         // first rate-constant parameter (NRXN)
  CB_EA,          // second rate-constant parameter (NRXN)
  CB_TEXP,        // temperature exponents (NTEXP)
  CB_KEQMUL,      // equilibrium multipliers (NREV)
  CB_KEQCOF,      // equilibrium coefficients (4 NREV)
  CB_EXTCF,       // extended-reaction coefficient variables (NEXTCF)
  CB_EXGRP,       // extended-reaction group variables (NEXGRP)
  CB_DRIVE,       // driving forces (n unless KINOPT(10) = 71)
  CB_KVAR,        // rate-constant variables (RXNREC word 10 non-zero)
  CB_KEQVAR,      // equilibrium-constant variables (words 10 and 5 non-zero)
  CB_USR2,        // user blocks: USRCLS column 0 words 2, 5, 4, 7, 3, 6
  CB_USR5,
  CB_USR4,
  CB_USR7,
  CB_USR3,
  CB_USR6,
  CB_RATE,        // rate variables (RXNREC word 8 non-zero)
  CB_NETGEN,      // net generation rates (n when KINOPT(9) is non-zero)
  CB_DUTY,        // heat duty
  CB_DP,          // pressure drop
  CB_END,         // one past the last variable
};
constexpr fint CSTR_NVIDX = 37;
constexpr fint CSTR_NGRP = 7;

// The tank's layout reads CFGOPT word 30, KINOPT words 9, 10, 13, RXNREC
// words 5, 8, 10 of reactions 1..NRXN and USRCLS column 0 words 2 to 7.
using CstrLayoutIn = LayoutIn;

// VIDXTAB(1..37) and the number of variables.  Negative counts count as 0.
void cstr_vidxtab(const CstrLayoutIn& in, Vec<fint> vidxtab, fint& nvar);

// GPTR(1..8) and GIDX(1..GPTR(8)-1) from VIDXTAB.
void cstr_gather(fint ncomp, Vec<const fint> vidxtab, Vec<fint> gptr, Vec<fint> gidx);

// The length of GIDX for a layout of nvar variables: the seven gather
// lists' lengths add up to nvar + NEXTCF + n + 36.
inline fint cstr_gidx_len(fint nvar, fint ncomp, fint nextcf) { return nvar + nextcf + ncomp + 36; }

}  // namespace kinrx

// The layout export (17 arguments by address).
KINRX_EXPORT void CSTRVIDX(const std::int64_t* NCOMP, const std::int64_t* NRXN, const std::int64_t* NREV,
                           const std::int64_t* NEXTCF, const std::int64_t* NEXGRP, const std::int64_t* NTEXP,
                           const std::int64_t* NACTCL, std::int64_t* NGRP, const std::int64_t* CFGOPT,
                           const std::int64_t* KINOPT, const std::int64_t* RXNREC, const std::int64_t* USRCLS,
                           std::int64_t* NVAR, std::int64_t* NVIDX, std::int64_t* VIDXTAB, std::int64_t* GPTR,
                           std::int64_t* GIDX);

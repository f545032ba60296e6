// The stirred tank as the evaluation interface and the tank's block table
// reach it: the whole-model routines of requests 2, 7 and 5, and the
// neighbouring blocks of groups 1 to 3 (extended-reaction equations,
// product phase closure, kinetic rate block).
#pragma once

#include "frame/rxr_family.h"
#include "kinetics/exr.h"
#include "kinetics/kinblock.h"
#include "reactors/cstr/cstr.h"

namespace kinrx {

// Request 2: the residuals of the whole tank from out[0] (no count is
// written).  Request 7: the Jacobian values in the order of the structure
// export's pattern; *count := their number.  Request 5: the report.
void CSTRRES(const RxrArgs& a, freal* out, fint* count);
void CSTRJAC(const RxrArgs& a, freal* out, fint* count);
void CSTRRPT(const RxrArgs& a, const RxrReport& r);

// Group 2: the product phase closure (PHTHERM) on the tank's local vector.
void cstr_phase_block(CstrBlockCall& c);
CstrBlockSizes cstr_phase_sizes(const CstrModel& m, fint nv, fint sgrpw);

// Group 1: the extended-reaction equations (EXRSTR, EXRINI, EXRJAC,
// EXRRES) on the group's local vector, the coefficient and group
// variables.  They keep no side lists; a pattern longer than the room left
// is the tank's capacity code.
void cstr_exr_block(CstrBlockCall& c);
CstrBlockSizes cstr_exr_sizes(const CstrModel& m, fint nv, fint sgrpw);

// Group 3: the kinetic rate block (KINSTR, KININI, KINJAC, KINRES) on the
// group's local vector, which lists the block's free positions in their
// order (the structure pass checks that their number is the gather
// list's).  Its lists get the room left in the tank's arrays; lists that
// do not fit, or too little integer work, come back as the tank's capacity
// code with the lengths the block needs.  Its real work follows the local
// vector in RWORK (KINWORK).
void cstr_kin_block(CstrBlockCall& c);
CstrBlockSizes cstr_kin_sizes(const CstrModel& m, fint nv, fint sgrpw);

// The network as the two blocks read it, the views' extents taken from the
// pointer lists (KINRPAR and MWCOMP empty where the model has none).
KinNet cstr_kin_net(const CstrModel& m);
ExrNet cstr_exr_net(const CstrModel& m);

// Lengths of the reaction store's lists: reactant and product entries of
// the NRXN reactions, the product entries of the group-fraction extended
// reactions (EXGPTR holds one pointer more) and their group memberships.
struct CstrStoreLens {
  fint nr = 0, np = 0, nprod = 0, nmem = 0;
};
CstrStoreLens cstr_store_lens(fint nrxn, fint next, const fint* rxnrec, const fint* intrptr, const fint* intpptr,
                              const fint* extrxn, const fint* exgptr);

}  // namespace kinrx

// The stirred tank as the evaluation interface and the tank's block table
// reach it: the whole-model routines of requests 2, 7 and 5, and the
// product phase closure of group 2.
#pragma once

#include "frame/rxr_family.h"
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

}  // namespace kinrx

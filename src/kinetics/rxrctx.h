// The reactor context: what a user-kinetics routine may need to know about
// the block and point being evaluated without receiving it as arguments.
//
// Every accessor copies: a setter copies the caller's data in, a getter
// copies the stored item out, so no item ever refers to caller storage.
// THERMO (75 words), GENOPT (100 words) and COMP_ID (200 words) are copied
// as whole blocks, bit for bit.  No accessor reports a failure.
#pragma once

#include "common/ftypes.h"

// MECHID: the first min(len, 16) characters are copied; a shorter field is
// stored blank-padded to 16, a longer one receives the 16 stored characters
// followed by blanks.  Before the first set the stored identifier is 16 NUL
// characters.
KINRX_EXPORT void RXR_SET_MECHID(const char* mechid, kinrx::flen len);
KINRX_EXPORT void RXR_GET_MECHID(char* mechid, kinrx::flen len);
// Axial position of the current collocation point (host length unit).
KINRX_EXPORT void RXR_SET_Z(const kinrx::freal* z);
KINRX_EXPORT void RXR_GET_Z(kinrx::freal* z);
// The host's thermodynamic block, 75 words.
KINRX_EXPORT void RXR_SET_THERMO(const kinrx::fint* thermo);
KINRX_EXPORT void RXR_GET_THERMO(kinrx::fint* thermo);
// The host's general option block, 100 words.
KINRX_EXPORT void RXR_SET_GENOPT(const kinrx::fint* genopt);
KINRX_EXPORT void RXR_GET_GENOPT(kinrx::fint* genopt);
// Reacting phase: +1 vapour, -1 liquid.
KINRX_EXPORT void RXR_SET_PHASE(const kinrx::fint* phase);
KINRX_EXPORT void RXR_GET_PHASE(kinrx::fint* phase);
// Host component identifiers: the setter always takes 200 words (the
// first NCOMP in component order); the getter returns entry i (from 1),
// and 0 for an index outside 1 to 200.
KINRX_EXPORT void RXR_SET_COMP_ID(const kinrx::fint* ids);
KINRX_EXPORT void RXR_GET_COMP_ID(const kinrx::fint* i, kinrx::fint* id);

namespace kinrx {

// For the library's own callers, which hold only NCOMP identifiers (for
// instance field 15 of the component table, one identifier every `stride`
// words): stages them in a zero-filled 200-word buffer and sets COMP_ID from
// it, so nothing is read past the caller's identifiers.  NCOMP is taken
// within 0 to 200.
void rxr_set_comp_ids(fint ncomp, const fint* ids, fint stride = 1);

}  // namespace kinrx

// The twelve reactor-context accessors.
#include "kinetics/rxrctx.h"

#include <cstring>

#include "common/limits.h"
#include "kinetics/kinstate.h"

namespace {

// Moves reactor data between callers and one shared context, KINSTATE.RXRCTX, which the accessors
// reach through this function. Values stay until the next set, so a getter sees whatever was
// stored last.
kinrx::RxrCtx& ctx() { return kinrx::KINSTATE.RXRCTX; }

}  // namespace

KINRX_EXPORT void RXR_SET_MECHID(const char* mechid, kinrx::flen len) {
  constexpr kinrx::flen n = kinrx::LEN_MECHID;
  const kinrx::flen k = len < n ? len : n;
  if (k > 0) std::memcpy(ctx().mechid, mechid, k);
  // Blanks overwrite the tail of a longer earlier identifier: with len 3, positions 3 to 15 are
  // cleared.
  std::memset(ctx().mechid + k, ' ', n - k);
}

KINRX_EXPORT void RXR_GET_MECHID(char* mechid, kinrx::flen len) {
  constexpr kinrx::flen n = kinrx::LEN_MECHID;
  const kinrx::flen k = len < n ? len : n;
  if (k > 0) std::memcpy(mechid, ctx().mechid, k);
  // A 20-character field gets 4 trailing blanks; an 8-character one is cut, with no terminator
  // added.
  if (len > k) std::memset(mechid + k, ' ', len - k);
}

KINRX_EXPORT void RXR_SET_Z(const kinrx::freal* z) { ctx().z = *z; }
KINRX_EXPORT void RXR_GET_Z(kinrx::freal* z) { *z = ctx().z; }

KINRX_EXPORT void RXR_SET_THERMO(const kinrx::fint* thermo) {
  std::memcpy(ctx().thermo, thermo, sizeof ctx().thermo);
}
KINRX_EXPORT void RXR_GET_THERMO(kinrx::fint* thermo) {
  std::memcpy(thermo, ctx().thermo, sizeof ctx().thermo);
}

KINRX_EXPORT void RXR_SET_GENOPT(const kinrx::fint* genopt) {
  std::memcpy(ctx().genopt, genopt, sizeof ctx().genopt);
}
KINRX_EXPORT void RXR_GET_GENOPT(kinrx::fint* genopt) {
  std::memcpy(genopt, ctx().genopt, sizeof ctx().genopt);
}

KINRX_EXPORT void RXR_SET_PHASE(const kinrx::fint* phase) { ctx().phase = *phase; }
KINRX_EXPORT void RXR_GET_PHASE(kinrx::fint* phase) { *phase = ctx().phase; }

KINRX_EXPORT void RXR_SET_COMP_ID(const kinrx::fint* ids) {
  // The size comes from the destination, so a caller holding fewer words must go through
  // rxr_set_comp_ids.
  std::memcpy(ctx().comp_id, ids, sizeof ctx().comp_id);
}
// A result of 0 can also be a stored zero, such as a slot past NCOMP.
KINRX_EXPORT void RXR_GET_COMP_ID(const kinrx::fint* i, kinrx::fint* id) {
  *id = (*i >= 1 && *i <= kinrx::MAX_COMPONENTS) ? ctx().comp_id[*i - 1] : 0;
}

namespace kinrx {

void rxr_set_comp_ids(fint ncomp, const fint* ids, fint stride) {
  fint staged[MAX_COMPONENTS] = {};
  const fint n = ncomp < 0 ? 0 : (ncomp > MAX_COMPONENTS ? MAX_COMPONENTS : ncomp);
  // With stride 15, k = 2 reads ids[30]; when n is 0, ids is never read.
  for (fint k = 0; k < n; ++k) staged[k] = ids[k * stride];
  RXR_SET_COMP_ID(staged);
}

}  // namespace kinrx

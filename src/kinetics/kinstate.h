// State of the kinetic rate equations that lives as long as the library is
// loaded: the reactor context that user kinetics query, and the routine
// handles of the user-kinetics call-outs.  Everything here has one copy per
// loaded library (not one per reactor block); the library is
// single-threaded and nothing here is locked.
#pragma once

#include "common/ftypes.h"
#include "common/limits.h"

namespace kinrx {

// The reactor context.  Written and read only through the RXR_SET_ and
// RXR_GET_ exports (rxrctx.h); at load every item is zero and MECHID is 16
// NUL characters.
struct RxrCtx {
  char mechid[LEN_MECHID] = {};        // mechanism identifier of the block
  freal z = 0.0;                       // axial position of the current point
  fint thermo[THERMO_WORDS] = {};      // the host's thermodynamic block, an opaque copy
  fint genopt[GENOPT_WORDS] = {};      // the host's general option block, an opaque copy
  fint phase = 0;                      // reacting phase: +1 vapour, -1 liquid
  fint comp_id[MAX_COMPONENTS] = {};   // host identifier of reactor component k at k-1
};

// Kinds and families of the user-kinetics routines.
constexpr int UK_KINDS = 4;     // global equations, class equations, reaction equations, rate
constexpr int UK_FAMILIES = 6;  // KX_PLD, KX_MORVEL, KX_TRAN, KX_BEL, KX_SUPLD, USER

// What the call-outs keep between calls: per kind one handle per family
// (-1 before its first lookup, 0 when the host has no such routine), the
// copy of MECHID each forwards, and the word whose address fills the
// dispatcher's unused slots.
struct UkCallCache {
  fint handle[UK_KINDS][UK_FAMILIES] = {{-1, -1, -1, -1, -1, -1},
                                        {-1, -1, -1, -1, -1, -1},
                                        {-1, -1, -1, -1, -1, -1},
                                        {-1, -1, -1, -1, -1, -1}};
  char mechid[UK_KINDS][LEN_MECHID] = {};
  fint filler[UK_KINDS] = {};
};

// The reacting-phase flags of the four routines of the kinetic rate block
// (structure, start values, Jacobian, residuals): +1 vapour, -1 liquid, 0
// before the first setting; each keeps its own.
struct KinBlockFlags {
  fint str = 0, ini = 0, jac = 0, res = 0;
};

struct KinState {
  RxrCtx RXRCTX;
  UkCallCache UKCALL;
  KinBlockFlags KINBLK;
};

extern KinState KINSTATE;

// Restores the values the state has at load.  The library never calls it;
// tests do, to start from a freshly loaded library.
void kin_state_reset();

}  // namespace kinrx

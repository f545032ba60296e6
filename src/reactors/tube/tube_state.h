// The static storage of the tube's property blocks: the host's property
// vectors and per-component arrays and the derivative arrays of the last
// call.  One object, TUBE; nothing survives a call that the blocks read
// again (every value is recomputed on each call).
#pragma once

#include "common/ftypes.h"
#include "common/limits.h"

namespace kinrx {

// Derivative blocks of one property for up to two phases and three
// properties (the words of THERMO a caller hands in may ask for more than
// the block reads): n+2 words each.
constexpr fint TUBE_DERIV_WORDS = 6 * (MAX_COMPONENTS + 2);

struct TubeHydState {
  freal propl[20] = {}, propv[20] = {};
  freal w1[MAX_COMPONENTS] = {}, w2[MAX_COMPONENTS] = {}, w3[MAX_COMPONENTS] = {};
  freal w4 = 0.0;
  freal dmu[TUBE_DERIV_WORDS] = {}, dk[TUBE_DERIV_WORDS] = {}, dcp[TUBE_DERIV_WORDS] = {},
        dmuw[TUBE_DERIV_WORDS] = {};
  freal dmw[MAX_COMPONENTS] = {};  // partials of the mean molecular weight
};

struct TubeEntState {
  freal propl[20] = {}, propv[20] = {};
  freal w1[MAX_COMPONENTS] = {}, w2[MAX_COMPONENTS] = {}, w3[MAX_COMPONENTS] = {};
  freal w4 = 0.0;
  freal deriv[TUBE_DERIV_WORDS] = {};
};

struct TubeState {
  TubeHydState hyd;
  TubeEntState ent;
};

extern TubeState TUBE;

}  // namespace kinrx

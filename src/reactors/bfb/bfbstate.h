// Static storage of the bubbling bed's routines: fixed work space of the
// gas-property block's host calls.  One object, BFB; nothing here is
// allocated at run time, and nothing in it carries over from one call to
// the next.  The library is single-threaded and these routines are not
// re-entrant.
#pragma once

#include "common/ftypes.h"
#include "common/limits.h"

namespace kinrx::bfb {

// The host property call of BFBPROP: the liquid and vapour property
// vectors, the per-component arrays, the one-word work item and the
// derivative blocks of RTHERMODXW (at most three of n+2 words).
struct PropCallState {
  freal propl[20] = {}, propv[20] = {};
  freal w1[MAX_COMPONENTS] = {}, w2[MAX_COMPONENTS] = {}, w3[MAX_COMPONENTS] = {};
  freal w4 = 0.0;
  freal deriv[3 * (MAX_COMPONENTS + 2)] = {};
};

struct BfbState {
  PropCallState prop;
};

extern BfbState BFB;

}  // namespace kinrx::bfb

/*
 * Defines the single KINSTATE and resets it by assigning a default-constructed value.
 */
#include "kinetics/kinstate.h"

namespace kinrx {

KinState KINSTATE;

void kin_state_reset() { KINSTATE = KinState{}; }

}  // namespace kinrx

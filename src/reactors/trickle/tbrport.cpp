// The trickle bed's port groups: the tube's on the trickle-bed layout.
#include "reactors/trickle/trickle.h"
#include "reactors/tube/tube.h"

namespace kinrx {

namespace {
// Point stream 47, composition 48, residence time 45, heat load 88,
// diameters 19/18 (inlet), 21/20 (outlet) against 89/90, lengths 15 to 17,
// radiant parameters 30 and point variables 86.
constexpr PortMap kTricklePorts = {47, 48, 0, 0, 45, 88, 19, 18, 21, 20, 89, 90, 15, 0, 30, 86, true};
}  // namespace

void TBRINL(TubeGroup& g) { port_inlet(g, kTricklePorts); }
void TBROUT(TubeGroup& g) { port_outlet(g, kTricklePorts); }

}  // namespace kinrx

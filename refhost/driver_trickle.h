// The trickle bed (class 57) as the reference host drives it: the role of
// every variable of the block, from the layout that TBRVIDX returned.
//
// Fixed (the host's specifications): the tube's, on the trickle-bed
// layout (the feed scalars and composition, the inlet residence time, the
// reactor length and the inlet length coordinate, the outside and inside
// diameters at the inlet and their change per unit length, the catalyst
// density, particle diameter and voidage, the specified pressure drop per
// unit axial position, the heat-flux (41) or temperature-rise (42)
// polynomial, the inside heat-transfer coefficient and the radiant wall
// parameters but the second term of the flue-gas integral (heat 43), the
// activity block, the reference temperature and the kinetic parameters),
// and at every point with point equations the interphase transfer factor
// (it enters only multiplied into the transfer terms) and, under the
// radiant heat balance, the coke thickness.  The first point of a later
// element takes its values from the continuity rows.  Optional (fixed
// unless an equation pins them): the extended-reaction variables and the
// user variables.  Everything else is free.
#pragma once

#include <cstdint>
#include <vector>

#include "refhost/tube_host.h"

namespace refhost {

// One role per variable (TUBE_FREE, TUBE_FIXED, TUBE_OPTIONAL): NGLB
// globals, then NE (NCP+1) blocks of NVPT words.
std::vector<unsigned char> trickle_roles(const std::vector<std::int64_t>& vidxtab,
                                         const std::vector<std::int64_t>& cfgopt, std::int64_t nglb,
                                         std::int64_t nvpt, std::int64_t ne, std::int64_t ncp);

// The roles with every optional variable fixed.
std::vector<unsigned char> trickle_fixed(const std::vector<std::int64_t>& vidxtab,
                                         const std::vector<std::int64_t>& cfgopt, std::int64_t nglb,
                                         std::int64_t nvpt, std::int64_t ne, std::int64_t ncp);

}  // namespace refhost

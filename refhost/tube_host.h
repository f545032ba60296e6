// What the reference host decides for a tubular block (classes 51, 52, 53
// and 56): the role of every variable of the block, from the layout that
// PFRVIDX returned and the options.
//
// Fixed (the host's specifications): the feed scalars and composition,
// the inlet residence time, the reactor length and the inlet length
// coordinate, the outside and inside diameters at the inlet and their
// change per unit length, the catalyst density, particle diameter and
// voidage, the pressure-drop multiplier, the two Ergun multipliers, the
// wall roughness, the heat-flux (41) or temperature-rise (42) polynomial,
// the correction factors of the inside heat transfer and of the pellet
// film, the radiant wall parameters but the second term of the flue-gas
// integral (the outlet row ties it to the integral) and the coke
// thickness at every point with point equations (heat 43), the pressure
// at those points after the first in the batch class (53, which has no
// pressure equation), the activity block, the reference temperature and
// the kinetic parameters.  Optional (fixed unless an equation pins them): the
// extended-reaction variables and the user variables.  Everything else is
// free.
#pragma once

#include <cstdint>
#include <vector>

namespace refhost {

enum : unsigned char { TUBE_FREE = 0, TUBE_FIXED = 1, TUBE_OPTIONAL = 2 };

// One role per variable: NGLB globals, then NE (NCP+1) blocks of NVPT words.
std::vector<unsigned char> tube_roles(const std::vector<std::int64_t>& vidxtab, const std::vector<std::int64_t>& cfgopt,
                                      std::int64_t nglb, std::int64_t nvpt, std::int64_t ne, std::int64_t ncp);

// The roles with every optional variable fixed.
std::vector<unsigned char> tube_fixed(const std::vector<std::int64_t>& vidxtab, const std::vector<std::int64_t>& cfgopt,
                                      std::int64_t nglb, std::int64_t nvpt, std::int64_t ne, std::int64_t ncp);

}  // namespace refhost

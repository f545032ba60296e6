// The trickle bed (class 57) as the reference host drives it: its layout,
// collocation tables, structure and start exports as for every axial
// block (driver_axial.h: one element per spline, one collocation order;
// COMP_ID handed to the structure export), the host's specifications and
// the role and name of every variable of the block.
//
// The host's specifications: the feed's flow, temperature, pressure and
// mole fractions (its molar enthalpy and volume are those of its flash,
// which the start export computes), zero inlet residence time and inlet
// length coordinate, the reactor length, the inside and outside diameters
// (no change along the bed), the catalyst density, particle diameter and
// voidage, the pressure drop per unit axial position, the heat-flux (41)
// or temperature-rise (42) polynomial, the inside heat-transfer
// coefficient (43) and the interphase transfer factor; the other
// parameters keep their start values.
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

#include <array>
#include <cstdint>
#include <vector>

#include "refhost/driver_axial.h"
#include "refhost/tube_host.h"

namespace refhost {

class TrickleFamily : public AxialBlockFamily {
 public:
  // Specifications the configuration does not give.
  double pressure_drop = 0.0;    // per unit axial position (the whole bed's drop), in the host's pressure unit
  std::array<double, 7> poly{};  // c1..c7 of the heat-flux or temperature-rise polynomial
  double htc = 0.0;              // inside heat-transfer coefficient of the radiant wall (43)
  double transfer = 1.0;         // interphase transfer factor at every point

  TrickleFamily();
  void specify(BlockRun& run) override;
  void roles(BlockRun& run) override;
  void names(BlockRun& run) override;
};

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

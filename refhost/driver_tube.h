// The tubular block (classes 51 empty tube, 52 packed tube and 56 dense
// fluidized bed) as the reference host drives it: its layout, collocation
// tables, structure and start exports, the host's specifications and the
// roles and names of its variables.
//
// Collocation: one element per spline of the configuration (NE = NSPL),
// the element boundaries at the spline point locations, which must rise
// from 0 to 1, both element ends as nodes (N0 = N1 = 1), Legendre nodes
// (ALPHA = BETA = 0) and one collocation order for the block, the splines'
// common polynomial order (NCP); splines of different orders are refused.
//
// The host's specifications (tube_host.h gives the roles): the feed (its
// flow, temperature and pressure, its molar enthalpy and volume from the
// host's property routine at those and the composition, the mole
// fractions), zero inlet residence time and inlet length coordinate, the
// reactor length, the inside and outside diameters (no change along the
// tube), the catalyst density, particle diameter and voidage, the wall
// roughness, the heat-flux (41) or temperature-rise (42) polynomial and
// the pressure-drop multiplier below; the other parameters keep their
// start values.
#pragma once

#include <array>

#include "refhost/driver_axial.h"

namespace refhost {

class TubeFamily : public AxialBlockFamily {
 public:
  // Specifications the configuration does not give.
  double dp_multiplier = 1.0;           // pressure-drop multiplier
  std::array<double, 7> poly{};         // c1..c7 of the heat-flux or temperature-rise polynomial
  double roughness_m = 4.6e-5;          // wall roughness of the empty tube, in metres

  TubeFamily();
  void specify(BlockRun& run) override;
  void roles(BlockRun& run) override;
  void names(BlockRun& run) override;
};

}  // namespace refhost

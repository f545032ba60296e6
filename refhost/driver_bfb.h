// The bubbling fluidized bed (class 58) as the reference host drives it:
// its layout, collocation tables, structure and start exports, the host's
// specifications and the roles and names of its variables.
//
// Collocation as for every axial block (driver_axial.h): one element per
// spline, one collocation order.
//
// The host's fixed variables, placed after every call of the start export
// (whose recompute sets the bed temperature, the sphericity and the
// bubble-phase voidage to values of its own): the feed (its flow,
// temperature and pressure, its molar enthalpy and volume from the host's
// property routine at those and the composition, the mole fractions); the
// bed temperature (the feed's: the bed is isothermal); the pressure-drop
// multiplier; the bed height (REACTOR LENGTH) and the height of the bed
// bottom; the bed diameter (REACTOR DIAMETER) and the wall perimeter
// (pi D); the particle sphericity, density (CATALYST PARTICLE DENSITY) and
// diameter (EFFECTIVE CATALYST DIAMETER); the bubble-phase voidage; the
// distributor's orifice density; the six multipliers of the
// correlations; the residence time and the solids inventory at the bed
// bottom (0, the integration constants); the activity block, the
// reference temperature and the kinetic parameters (their start values,
// the common activity factor the host's); the extended-reaction and user
// variables that no equation pins.  The configuration's VOID FRACTION is
// the start value of the voidage at minimum fluidization, which the
// correlations compute.
#pragma once

#include "refhost/driver_axial.h"

namespace refhost {

class BedFamily : public AxialBlockFamily {
 public:
  // Specifications the configuration does not give.
  double sphericity = 1.0;         // particle sphericity
  double eps_bubble = 1.0;         // voidage of the bubble phase (1: no solids in the bubbles)
  double orifices_per_m2 = 1000.0; // distributor orifice density, per square metre
  double bottom_height = 0.0;      // height of the bed bottom, in the host's length unit
  double cp = 1.0;                 // pressure-drop multiplier
  double cb0 = 1.0, cg = 0.0, cu = 1.0, cr = 1.0, cdelta = 1.0, cx = 1.0;  // multipliers of the correlations
  double activity = 1.0;           // common activity factor

  BedFamily();
  void specify(BlockRun& run) override;
  void roles(BlockRun& run) override;
  void names(BlockRun& run) override;
};

}  // namespace refhost

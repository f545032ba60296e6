// The printed report of the tube and the trickle bed (request 5): a title
// and page header, the feed and product summary, condition profiles,
// radiant-wall and temperature profiles under the radiant heat balance,
// composition profiles in bands of five components, and the extended
// reactions with their product groups.  The two families differ only in
// the layout entries the report reads and in three column labels; each
// hands its own AxialReportLayout.
//
// Profiles are interpolated (DUINTP) at CFGOPT(9) + 1 equidistant
// positions from 0 to the reactor length; a CFGOPT(9) below 1 is taken as
// one interval.  CFGOPT(10) 0 writes nothing, 1 and 2 the summary only, 3
// everything.  Unit labels come from the host's units service and
// abbreviations from its component service; both add their failures to
// NERR.
#pragma once

#include "frame/rxr_family.h"

namespace kinrx {

struct AxialReportLayout {
  fint length;        // point entry of the length coordinate (LENGTH)
  fint stream;        // point stream scalars (TEMPERATURE word 2, PRESSURE word 3)
  fint comp;          // point composition in the stream basis
  fint vapfrac;       // point entry of the vapour fraction, or 0 for no VAP FRAC column
  fint flux, load;    // heat flux per area, heat load
  fint radiant;       // radiant wall point variables
  fint extcf, extgrp; // extended-reaction coefficient and group variables (global)
  const char* front;  // label of the radiant section's front-face column
  fint front_width;   // the width it is centred in (its first 12 columns print)
  const char* gas;    // label of the radiant section's gas-temperature column
};

// The report of one block; r.LURPT and r.RLEN from the interface.
void axial_report(const AxialReportLayout& lay, const RxrArgs& a, const RxrReport& r);

}  // namespace kinrx

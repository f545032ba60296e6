// TBRRPT: the trickle bed's report, the axial report on the trickle-bed
// layout: the mixed stream's conditions and composition with its vapour
// fraction, and the radiant columns FRONT FACE T and GAS TEMP.
#include "reactors/axial/axial_report.h"
#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"

namespace kinrx {

void TBRRPT(const RxrArgs& a, const RxrReport& r) {
  static const AxialReportLayout lay{TB_LCOORD, TB_MIX,   TB_MIXX,   TB_BETA,           TB_FLUX, TB_LOAD,
                                     TB_RADPT,  TB_EXTCF, TB_EXTGRP, "FRONT FACE TEMP", 15,      "GAS TEMP"};
  axial_report(lay, a, r);
}

}  // namespace kinrx

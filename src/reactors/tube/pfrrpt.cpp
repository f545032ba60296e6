// PFRRPT: the tube's report, the axial report on the tube's layout.
#include "reactors/axial/axial_report.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"

namespace kinrx {

void PFRRPT(const RxrArgs& a, const RxrReport& r) {
  static const AxialReportLayout lay{TE_LCOORD, TE_PT, TE_PTX, 0, TE_FLUX, TE_LOAD, TE_RADPT, TE_EXTCF, TE_EXTGRP,
                                     "FRONT FACE T", 12, "FLUE GAS T"};
  axial_report(lay, a, r);
}

}  // namespace kinrx

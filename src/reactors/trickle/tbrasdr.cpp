// The trickle bed's descriptor and its exports: the structure export
// TBRASDR, the start export TBRINI and the point routines of the
// interface's table.
#include "reactors/axial/axial_groups.h"
#include "reactors/trickle/trickle.h"
#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubeblock.h"

namespace kinrx {

namespace {

AxialFlags TRICKLE_FLAGS;

void plan(const AxialBlock& b, AxialPlan& p) { trickle_plan(b, p, AXIAL_EXTENDED, AXIAL_KINETIC); }

}  // namespace

// Initialised as a constant: loading the library runs nothing.
const AxialFamily TRICKLE_FAMILY{"trickle-bed",  TRICKLE_NVIDX,      &TRICKLE_FLAGS,     plan,
                                 trickle_refuse, tube_group<TBRINL>, tube_group<TBROUT>, trickle_fresh};

void TBRRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  axial_rxr_point(TRICKLE_FAMILY, a, pt, 'R', out, count);
}
void TBRJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  axial_rxr_point(TRICKLE_FAMILY, a, pt, 'J', out, count);
}

}  // namespace kinrx

KINRX_EXPORT void TBRASDR(KINRX_AXIAL_ASDR_PARAMS) {
  kinrx::axial_asdr(kinrx::TRICKLE_FAMILY, kinrx::AxialAsdrArgs{KINRX_AXIAL_ASDR_NAMES});
}

KINRX_EXPORT void TBRINI(KINRX_AXIAL_INI_PARAMS) {
  kinrx::axial_ini(kinrx::TRICKLE_FAMILY, kinrx::AxialIniArgs{KINRX_AXIAL_INI_NAMES});
}

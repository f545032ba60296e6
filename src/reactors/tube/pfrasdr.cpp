// The tube's descriptor and its exports: the structure export PFRASDR, the
// start export PFRINI and the point routines of the interface's table.
#include "reactors/axial/axial_groups.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"

namespace kinrx {

namespace {

AxialFlags TUBE_FLAGS;

void plan(const AxialBlock& b, AxialPlan& p) { tube_plan(b, p, AXIAL_EXTENDED, AXIAL_KINETIC); }

}  // namespace

// Initialised as a constant: loading the library runs nothing.
const AxialFamily TUBE_FAMILY{"tubular", TUBE_NVIDX,         &TUBE_FLAGS,        plan,
                              tube_refuse, tube_group<PFRINL>, tube_group<PFROUT>, tube_fresh,
                              tube_start_check};

void PFRRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  axial_rxr_point(TUBE_FAMILY, a, pt, 'R', out, count);
}
void PFRJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  axial_rxr_point(TUBE_FAMILY, a, pt, 'J', out, count);
}

}  // namespace kinrx

KINRX_EXPORT void PFRASDR(KINRX_AXIAL_ASDR_PARAMS) {
  kinrx::AxialAsdrArgs a{KINRX_AXIAL_ASDR_NAMES};
  a.COMP_ID = nullptr;  // argument 37 is not read
  kinrx::axial_asdr(kinrx::TUBE_FAMILY, a);
}

KINRX_EXPORT void PFRINI(KINRX_AXIAL_INI_PARAMS) {
  kinrx::AxialIniArgs a{KINRX_AXIAL_INI_NAMES};
  a.GENOPT = nullptr;  // argument 16 is not read
  kinrx::axial_ini(kinrx::TUBE_FAMILY, a);
}

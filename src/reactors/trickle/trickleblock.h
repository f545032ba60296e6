// The trickle bed (class 57) on the axial engine: its descriptor, its
// point routines and report as RXR_INTERFACE calls them, and the
// structure and start exports.
//
// TBRSTR, TBRJAC and TBRRES are the axial engine (reactors/axial/axial.h)
// with TRICKLE_FAMILY.  The bed's groups are in trickle.h and flash.h, its
// layout in tricklelayout.h.  At every point the engine runs the flash,
// the rates of the liquid, the mole balances, the two phase averages
// (vapour, then liquid, whatever CFGOPT word 29 holds), the pressure
// profile, the wall, the energy balance and the geometry; the extended
// reactions and TBRINL at the reactor's first point, TBROUT at its last.
#pragma once

#include "frame/rxr_family.h"
#include "reactors/axial/axial.h"

namespace kinrx {

// The flash group as a group of the engine: the call's gathered vector
// and output slices in TBRFLS's call, with THERMO, GENOPT and COMP_ID from
// the block and the scratch word in the call's real work.
void trickle_flash_group(AxialCall& c);
AxialNeed trickle_flash_need(const AxialBlock& b, char mode, fint sgrpw);

// The trickle bed's group and start sequence, with the extended-reaction
// group (group 1) and the kinetic rate block (group 3) as given.
void trickle_plan(const AxialBlock& b, AxialPlan& p, const AxialGroup& extended, const AxialGroup& kinetic);

// The bed's descriptor: the ten groups, TBRINL and TBROUT, the refused
// options (a stream basis other than mole fractions, no net generation
// rates as variables) and the start values.
extern const AxialFamily TRICKLE_FAMILY;

// The start steps: the fresh vector of mode 'B'; the first point's mixed
// stream from the feed ahead of the flash; the stream and geometry values
// of the first point after it (the feed's molar enthalpy and volume become
// the flash's; a molar volume of 0 is refused).
bool trickle_fresh(const AxialStart& s);
bool trickle_feed_mix(const AxialStart& s);
bool trickle_derive(const AxialStart& s);
bool trickle_refuse(const AxialBlock& b);

// Point routines and report of the interface's family table.
void TBRRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void TBRJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void TBRRPT(const RxrArgs& a, const RxrReport& r);

}  // namespace kinrx

// The structure export: the argument list of PFRASDR with COMP_ID (the
// host component identifiers, NCOMP integers; the type of the unread
// argument 37 of the other structure exports) as argument 37, handed to
// the flash.  Arguments 9 and 64 are not read.
KINRX_EXPORT void TBRASDR(KINRX_AXIAL_ASDR_PARAMS);

// The start export, with the argument list of PFRINI: 'B' a fresh vector
// from the feed, the specifications (SPEC: 1 length, 2 inside and 3
// outside diameter, 5 catalyst density, 6 voidage, 7 particle diameter)
// and the kinetic parameters, the transfer factor 1; any other letter
// recomputes the first point (its mixed stream flashed from the feed) and
// copies it to every point.  GENOPT (argument 16) is handed to the flash;
// arguments 56, 59 and 60 are not read.
KINRX_EXPORT void TBRINI(KINRX_AXIAL_INI_PARAMS);

// The host's calling convention: 71 and 72 arguments by address, then the
// mode letter's length.
static_assert(kinrx::export_shape<decltype(TBRASDR)>(71, 0) && kinrx::export_shape<decltype(TBRINI)>(72, 1));

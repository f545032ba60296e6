// The bubbling fluidized bed (reactor class 58) on the axial engine: the
// bed's family descriptor, its point routines and report as RXR_INTERFACE
// calls them, and the structure and start exports.
//
// BFBSTR, BFBJAC and BFBRES are the axial engine (reactors/axial/axial.h)
// with BFB_FAMILY: the groups of bfblayout.h in their order, the inlet
// group BFBINL at the bed's first point and the outlet group BFBOUT at its
// last.  The kinetic rate block runs twice at every point, once per phase
// (groups 5 and 6, each with its own rows, side lists and SGRPW word); the
// phase closures and the gas properties receive the reacting-phase flag,
// derived from CFGOPT word 29 on every call (291 vapour, 292 liquid).
//
// Refused before anything is written (an ERROR box on both message units
// and NERR = 1): a reacting phase other than vapour or liquid, a stream
// basis other than mole fractions, a layout without the net generation
// rates as variables (bfbgroups.h), NE < 1 and NCP outside 1..10.
#pragma once

#include "frame/rxr_family.h"
#include "reactors/axial/axial.h"

namespace kinrx::bfb {

extern const AxialFamily BFB_FAMILY;

// The bed's start steps: the fresh vector of mode 'B'; the recompute's
// check of the host's vector (a feed molar volume of 0 is refused before
// anything is written); the first point's stream values ahead of the
// recompute's groups; the split of the gas into the phases after them.
bool bed_fresh(const AxialStart& s);
bool bed_start_check(const AxialStart& s);
bool bed_derive(const AxialStart& s);
bool bed_split(const AxialStart& s);
// Everything the bed refuses (see the top).
bool bed_refuse(const AxialBlock& b);
// Clears the phase flags of the bed's routines: each export and point
// routine starts from it, so the flag comes from the CFGOPT word 29 of the
// call at hand and never from an earlier block.
void bfb_clear_flags();

}  // namespace kinrx::bfb

namespace kinrx {

// Point routines and report of the interface's family table.
void BFBRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void BFBJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void BFBRPT(const RxrArgs& a, const RxrReport& r);

}  // namespace kinrx

// The structure export: the whole block's pattern (axial.h gives the order,
// the capacity codes 20 and 10 and the side lists, which the host sizes
// like IROW and JCOL).  Arguments 9, 37 and 64 are not read.
KINRX_EXPORT void BFBASDR(KINRX_AXIAL_ASDR_PARAMS);

// The start export: 'B' a fresh vector from the feed, the bed
// specification (SPEC: 1 bed height, 2 bed diameter, 5 particle density, 6
// voidage at minimum fluidization, 7 particle diameter) and the kinetic
// parameters; any other letter recomputes the bed bottom from the vector
// and copies it to every point.  The recompute sets the bed temperature to
// the feed's, the sphericity and the bubble-phase voidage to 1: a host
// places its own values of them again afterwards.  Arguments 16, 56, 59
// and 60 are not read.
KINRX_EXPORT void BFBINI(KINRX_AXIAL_INI_PARAMS);

// The host's calling convention: 71 and 72 arguments by address, then the
// mode letter's length.
static_assert(kinrx::export_shape<decltype(BFBASDR)>(71, 0) && kinrx::export_shape<decltype(BFBINI)>(72, 1));

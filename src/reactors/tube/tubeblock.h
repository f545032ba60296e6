// The tubular plug-flow block (classes 51 empty tube, 52 packed tube, 53
// batch, 56 dense fluidized bed) on the axial engine: the tube's family
// descriptor, its point routines and report as RXR_INTERFACE calls them,
// and the structure and start exports.
//
// PFRSTR, PFRJAC and PFRRES are the axial engine (reactors/axial/axial.h)
// with TUBE_FAMILY; the tube's groups are in tube.h, its layout in
// tubelayout.h.
#pragma once

#include "frame/rxr_family.h"
#include "reactors/axial/axial.h"

namespace kinrx {

// The tube's descriptor: groups 1 to 10 (11 with the pellet film), the
// inlet and outlet groups, the refused options and the start values.
extern const AxialFamily TUBE_FAMILY;

// The tube's start steps: the fresh vector of mode 'B', and the first
// point's stream and geometry values ahead of the recompute's groups (a
// feed molar volume of 0 is refused).  Options the tube cannot evaluate
// are refused before the structure or start export writes anything.
bool tube_fresh(const AxialStart& s);
bool tube_derive(const AxialStart& s);
bool tube_refuse_options(const AxialBlock& b);

// Point routines and report of the interface's family table.
void PFRRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void PFRJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void PFRRPT(const RxrArgs& a, const RxrReport& r);

}  // namespace kinrx

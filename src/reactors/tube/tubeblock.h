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
#include "reactors/tube/tubegroup.h"

namespace kinrx {

// A tube group (tubegroup.h) as a group of the axial engine: the call's
// point arguments, options, gathered vector and output slices in the
// group's TubeGroup.  Serves the trickle bed's groups of the same kind.
void tube_group_call(TubeGroupFn fn, AxialCall& c);
template <TubeGroupFn F>
void tube_group(AxialCall& c) {
  tube_group_call(F, c);
}

// The tube's group and start sequence under the block's options, with the
// extended-reaction group (group 1) and the kinetic rate block (group 3)
// as given.
void tube_plan(const AxialBlock& b, AxialPlan& p, const AxialGroup& extended, const AxialGroup& kinetic);

// The tube's descriptor: groups 1 to 10 (11 with the pellet film), the
// inlet and outlet groups, the refused options and the start values.
extern const AxialFamily TUBE_FAMILY;

// The tube's start steps: the fresh vector of mode 'B', the recompute's
// check of the host's vector (a feed molar volume of 0 is refused before
// anything is written), and the first point's stream and geometry values
// ahead of the recompute's groups.  Options the tube cannot evaluate are
// refused before the structure or start export writes anything.
bool tube_fresh(const AxialStart& s);
bool tube_start_check(const AxialStart& s);
bool tube_derive(const AxialStart& s);
bool tube_refuse_options(const AxialBlock& b);
// Everything the tube refuses: the groups' own refusals (tube.h) and the
// options above.
bool tube_refuse(const AxialBlock& b);

// Point routines and report of the interface's family table.
void PFRRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void PFRJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count);
void PFRRPT(const RxrArgs& a, const RxrReport& r);

}  // namespace kinrx

// The structure export: the whole block's pattern (axial.h gives the order,
// the capacity codes 20 and 10 and the side lists, which the host sizes
// like IROW and JCOL).  Arguments 9, 37 and 64 are not read.
KINRX_EXPORT void PFRASDR(KINRX_AXIAL_ASDR_PARAMS);

// The start export: 'B' a fresh vector from the feed, the specifications
// (SPEC: 1 length, 2 inside and 3 outside diameter, 5 catalyst density, 6
// voidage, 7 particle diameter) and the kinetic parameters; any other
// letter recomputes the first point and copies it to every point.
// Arguments 16, 56, 59 and 60 are not read.
KINRX_EXPORT void PFRINI(KINRX_AXIAL_INI_PARAMS);

// The host's calling convention: 71 and 72 arguments by address, then the
// mode letter's length.
static_assert(kinrx::export_shape<decltype(PFRASDR)>(71, 0) && kinrx::export_shape<decltype(PFRINI)>(72, 1));

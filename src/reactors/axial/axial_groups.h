// Stock group adapters of the axial engine: the routines every axial
// family shares, bound to the engine's group call.
//
//   axial_block_group<F>      a property block on the 33-argument interface
//                             (PHTHERM, PHSAVG, the families' hydraulics and
//                             property blocks), with axial_block_need<S> for
//                             its list and work lengths (S: its sizes).
//   AXIAL_KINETIC             the kinetic rate block (KINSTR, KINJAC, KINRES,
//                             KININI): kind Kinetic, values and derivatives
//                             gathered in 'J' and 'R', its work lengths from
//                             KINWORK.
//   AXIAL_EXTENDED            the extended-reaction equations (EXRSTR ...
//                             EXRINI): kind Extended, values gathered.
//
// A family lists them in its plan like its own groups, e.g.
//   {"PHTHERM", AxialKind::Block, axial_block_group<PHTHERM>, false, false,
//    AxialPhase::Reacting, axial_block_need<phtherm_sizes>}.
#pragma once

#include "frame/propblock.h"
#include "reactors/axial/axial.h"

namespace kinrx {

// The property-block interface from the engine's call: 'S' writes the
// pattern and side lists into the call's slices (rows = its SG count),
// 'J' its values (nnz in and out), 'R' its residuals (rows = its SG count),
// 'I' start values into the gathered vector.
void axial_block_call(PropBlock fn, AxialCall& c);
template <PropBlock F>
void axial_block_group(AxialCall& c) {
  axial_block_call(F, c);
}

// The lengths a property block needs: its lists in 'S' (with 3 words of
// IWORK per pair for the elimination), its real work in every mode.
AxialNeed axial_block_sizes(PropBlockSizes z, char mode);
template <PropBlockSizes (*S)(fint)>
AxialNeed axial_block_need(const AxialBlock& b, char mode, fint) {
  return axial_block_sizes(S(b.NCOMP), mode);
}
// The same for a block whose sizes depend on the options.
template <PropBlockSizes (*S)(const fint*, fint)>
AxialNeed axial_block_need_opt(const AxialBlock& b, char mode, fint) {
  return axial_block_sizes(S(b.CFGOPT.p, b.NCOMP), mode);
}

// The kinetic rate block and the extended-reaction equations (each family
// lists them under its own group numbers).
void axial_kinetic_group(AxialCall& c);
AxialNeed axial_kinetic_need(const AxialBlock& b, char mode, fint sgrpw);
void axial_extended_group(AxialCall& c);
extern const AxialGroup AXIAL_KINETIC;
extern const AxialGroup AXIAL_EXTENDED;

}  // namespace kinrx

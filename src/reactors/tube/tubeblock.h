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

// The tube's start steps: the fresh vector of mode 'B', and the first
// point's stream and geometry values ahead of the recompute's groups (a
// feed molar volume of 0 is refused).  Options the tube cannot evaluate
// are refused before the structure or start export writes anything.
bool tube_fresh(const AxialStart& s);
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
KINRX_EXPORT void PFRASDR(const std::int64_t* NCOMP, const std::int64_t* NRXN, const std::int64_t* NREV,
                          const std::int64_t* NEXT, const std::int64_t* NEXTCF, const std::int64_t* NEXGRP,
                          const std::int64_t* NTEXP, const std::int64_t* NACTCL, const void*, std::int64_t* THERMO,
                          const std::int64_t* GENOPT, const std::int64_t* CFGOPT, const std::int64_t* KINOPT,
                          const std::int64_t* RXNREC, const std::int64_t* INTRPTR, const std::int64_t* INTPPTR,
                          const std::int64_t* INTRIDX, const std::int64_t* INTPIDX, const double* INTRCOEF,
                          const double* INTPCOEF, const std::int64_t* SPRPTR, const std::int64_t* SPRRXN,
                          const std::int64_t* SPRPOS, const std::int64_t* SPPPTR, const std::int64_t* SPPRXN,
                          const std::int64_t* SPPPOS, const std::int64_t* ORDPTR, const std::int64_t* ORDIDX,
                          const double* ORDEXP, const std::int64_t* EXTRXN, const std::int64_t* EXTNGR,
                          const std::int64_t* EXGPTR, const std::int64_t* EXGIDX, const std::int64_t* ACTPTR,
                          const std::int64_t* ACTLST, const std::int64_t* USRCLS, const void*,
                          const double* ATOMCNT, const std::int64_t* NVPT, const std::int64_t* NGLB,
                          std::int64_t* NVAR, std::int64_t* NEQ, const std::int64_t* VIDXTAB, const std::int64_t* GPTR,
                          const std::int64_t* GIDX, std::int64_t* NNZ, std::int64_t* GNZPTR, std::int64_t* IROW,
                          std::int64_t* JCOL, std::int64_t* SGRPW, std::int64_t* SAPTR, std::int64_t* SAIDX,
                          std::int64_t* SBIDX, std::int64_t* SCPTR, std::int64_t* SCIDX, std::int64_t* SDIDX,
                          std::int64_t* SEPTR, std::int64_t* SEIDX, std::int64_t* SFPTR, std::int64_t* SFIDX,
                          std::int64_t* SGPTR, std::int64_t* SGIDX, const std::int64_t* DUTAB, const double*,
                          std::int64_t* LIWK, std::int64_t* IWORK, const std::int64_t* LRWK, double* RWORK,
                          const std::int64_t* LUSTD, const std::int64_t* LUERR, std::int64_t* NERR);

// The start export: 'B' a fresh vector from the feed, the specifications
// (SPEC: 1 length, 2 inside and 3 outside diameter, 5 catalyst density, 6
// voidage, 7 particle diameter) and the kinetic parameters; any other
// letter recomputes the first point and copies it to every point.
// Arguments 16, 56, 59 and 60 are not read.
KINRX_EXPORT void PFRINI(const char* MODE, double* X, const std::int64_t* NE, const std::int64_t* NCP,
                         const std::int64_t* NVPT, const std::int64_t* NGLB, const std::int64_t* NCOMP,
                         const std::int64_t* NRXN, const std::int64_t* NREV, const std::int64_t* NEXT,
                         const std::int64_t* NEXTCF, const std::int64_t* NEXGRP, const std::int64_t* NTEXP,
                         const std::int64_t* NACTCL, std::int64_t* THERMO, const std::int64_t* GENOPT,
                         const std::int64_t* CFGOPT, const std::int64_t* KINOPT, const std::int64_t* RXNREC,
                         const std::int64_t* INTRPTR, const std::int64_t* INTPPTR, const std::int64_t* INTRIDX,
                         const std::int64_t* INTPIDX, const double* INTRCOEF, const double* INTPCOEF,
                         const std::int64_t* SPRPTR, const std::int64_t* SPRRXN, const std::int64_t* SPRPOS,
                         const std::int64_t* SPPPTR, const std::int64_t* SPPRXN, const std::int64_t* SPPPOS,
                         const std::int64_t* ORDPTR, const std::int64_t* ORDIDX, const double* ORDEXP,
                         const std::int64_t* EXTRXN, const std::int64_t* EXTNGR, const std::int64_t* EXGPTR,
                         const std::int64_t* EXGIDX, const double* EXGMUL, const std::int64_t* ACTPTR,
                         const std::int64_t* ACTLST, const std::int64_t* USRCLS, const std::int64_t* COMPTAB,
                         const double* MWCOMP, const double* ATOMCNT, const double* FEED, const double* SPEC,
                         const double* TREF, const double* RXNLNA, const double* RXNEA, const double* KEQCOF,
                         const double* KEQMUL, const double* RXNTEXP, const double* USRINI1, const double* USRINI2,
                         const void*, const double* KINRPAR, const double* EPS, const void*, const void*,
                         const std::int64_t* VIDXTAB, const std::int64_t* GPTR, const std::int64_t* GIDX,
                         std::int64_t* SFPTR, std::int64_t* SFIDX, const std::int64_t* LIWK, std::int64_t* IWORK,
                         const std::int64_t* LRWK, double* RWORK, const std::int64_t* LUSTD, const std::int64_t* LUERR,
                         std::int64_t* NERR, std::size_t LMODE);

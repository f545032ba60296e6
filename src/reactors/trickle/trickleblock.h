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
KINRX_EXPORT void TBRASDR(const std::int64_t* NCOMP, const std::int64_t* NRXN, const std::int64_t* NREV,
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
                          const std::int64_t* ACTLST, const std::int64_t* USRCLS, const void* COMP_ID,
                          const double* ATOMCNT, const std::int64_t* NVPT, const std::int64_t* NGLB,
                          std::int64_t* NVAR, std::int64_t* NEQ, const std::int64_t* VIDXTAB, const std::int64_t* GPTR,
                          const std::int64_t* GIDX, std::int64_t* NNZ, std::int64_t* GNZPTR, std::int64_t* IROW,
                          std::int64_t* JCOL, std::int64_t* SGRPW, std::int64_t* SAPTR, std::int64_t* SAIDX,
                          std::int64_t* SBIDX, std::int64_t* SCPTR, std::int64_t* SCIDX, std::int64_t* SDIDX,
                          std::int64_t* SEPTR, std::int64_t* SEIDX, std::int64_t* SFPTR, std::int64_t* SFIDX,
                          std::int64_t* SGPTR, std::int64_t* SGIDX, const std::int64_t* DUTAB, const double*,
                          std::int64_t* LIWK, std::int64_t* IWORK, const std::int64_t* LRWK, double* RWORK,
                          const std::int64_t* LUSTD, const std::int64_t* LUERR, std::int64_t* NERR);

// The start export, with the argument list of PFRINI: 'B' a fresh vector
// from the feed, the specifications (SPEC: 1 length, 2 inside and 3
// outside diameter, 5 catalyst density, 6 voidage, 7 particle diameter)
// and the kinetic parameters, the transfer factor 1; any other letter
// recomputes the first point (its mixed stream flashed from the feed) and
// copies it to every point.  GENOPT (argument 16) is handed to the flash;
// arguments 56, 59 and 60 are not read.
KINRX_EXPORT void TBRINI(const char* MODE, double* X, const std::int64_t* NE, const std::int64_t* NCP,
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

// RXR_INTERFACE: the single evaluation entry of the library.
//
// Every call, whatever the request: the report unit and the two message
// units are fetched from the host (the message units returned in
// arguments 87 and 88); the reactor context receives the mechanism
// identifier, THERMO, GENOPT and the NCOMP component identifiers of field
// 15 of COMPTAB (staged in a zero-filled 200-word list, so nothing is read
// past COMPTAB).  Request 1 returns there: it needs nothing but those
// arguments, and a host calls it for a block before that block's
// structure export, so that user kinetics called during the structure
// pass see this block's mechanism identifier.
//
// Every other request copies argument 82 into EPSPOW and dispatches on
// CFGOPT word 5 through the family table (rxr_family.h): 2 residuals,
// 7 Jacobian values, 5 the report; any other request does nothing more.
// Requests 2 and 7 clear NERR first for every class.
//
// Axial families, requests 2 and 7: NVL := NGLB + NVPT; the request is
// refused through NERR (with an ERROR box) when the collocation tables do
// not have nodes at both element ends or hold no element, or when
// RWORK holds fewer than 2 NVL + N words (the point vector).  Then the
// collocation driver walks the points (rxr_family.h) and appends the
// continuity rows, variable v = 1..NVPT outer and element boundary
// e = 1..NE-1 inner: F = value at the last point of element e minus value
// at the first point of element e+1, or the Jacobian pair +1, -1.
#pragma once

#include "frame/rxr_family.h"

namespace kinrx {

// The work of RXR_INTERFACE on the bound arguments; eps is argument 82
// (read for every request but 1).
void rxr_interface(RxrArgs& a, const freal* eps);

}  // namespace kinrx

KINRX_EXPORT void RXR_INTERFACE(
    std::int64_t* NVL, std::int64_t* NRPT, std::int64_t* NJPT, double* X, double* F, double* JACV, void* a7, void* a8, void* a9,
    void* a10, void* a11, void* a12, void* a13, std::int64_t* IREQ, char* RPTTXT, char* MODTTL, char* MODDESC,
    char* MECHID, std::int64_t* NCOMP, std::int64_t* NRXN, std::int64_t* NREV, std::int64_t* NEXT, std::int64_t* NEXTCF, std::int64_t* NEXGRP,
    std::int64_t* NTEXP, std::int64_t* NACTCL, std::int64_t* NVPT, std::int64_t* NGLB, std::int64_t* THERMO, std::int64_t* GENOPT,
    std::int64_t* CFGOPT, std::int64_t* KINOPT, std::int64_t* RXNREC, std::int64_t* INTRPTR, std::int64_t* INTPPTR, std::int64_t* INTRIDX,
    std::int64_t* INTPIDX, double* INTRCOEF, double* INTPCOEF, std::int64_t* SPRPTR, std::int64_t* SPRRXN, std::int64_t* SPRPOS,
    std::int64_t* SPPPTR, std::int64_t* SPPRXN, std::int64_t* SPPPOS, std::int64_t* ORDPTR, std::int64_t* ORDIDX, double* ORDEXP,
    std::int64_t* EXTRXN, std::int64_t* EXTNGR, std::int64_t* EXGPTR, std::int64_t* EXGIDX, double* EXGMUL, std::int64_t* ACTPTR,
    std::int64_t* ACTLST, std::int64_t* USRCLS, std::int64_t* COMPTAB, double* MWCOMP, double* ATOMCNT, void* a60,
    double* KINRPAR, std::int64_t* VIDXTAB, std::int64_t* GPTR, std::int64_t* GIDX, std::int64_t* GNZPTR, std::int64_t* IROW,
    std::int64_t* JCOL, std::int64_t* SGRPW, std::int64_t* SAPTR, std::int64_t* SAIDX, std::int64_t* SBIDX, std::int64_t* SCPTR,
    std::int64_t* SCIDX, std::int64_t* SDIDX, std::int64_t* SEPTR, std::int64_t* SEIDX, std::int64_t* SFPTR, std::int64_t* SFIDX,
    std::int64_t* SGPTR, std::int64_t* DUTAB, double* DUWRK, double* EPS, std::int64_t* LIWK, std::int64_t* IWORK, std::int64_t* LRWK,
    double* RWORK, std::int64_t* LUSTD, std::int64_t* LUERR, std::int64_t* NERR, std::size_t LRPTTXT, std::size_t LMODTTL,
    std::size_t LMODDESC, std::size_t LMECHID);

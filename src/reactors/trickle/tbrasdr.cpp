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
                          const std::int64_t* LUSTD, const std::int64_t* LUERR, std::int64_t* NERR) {
  const auto* ids = static_cast<const std::int64_t*>(COMP_ID);
  kinrx::axial_asdr(kinrx::TRICKLE_FAMILY, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, THERMO, GENOPT,
                    CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN,
                    SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, ACTPTR,
                    ACTLST, USRCLS, ids, ATOMCNT, NVPT, NGLB, NVAR, NEQ, VIDXTAB, GPTR, GIDX, NNZ, GNZPTR, IROW,
                    JCOL, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, SEIDX, SFPTR, SFIDX, SGPTR, SGIDX,
                    DUTAB, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR);
}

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
                         std::int64_t* NERR, std::size_t LMODE) {
  // A mode letter of length 0 is no letter: it recomputes.
  const char mode = LMODE > 0 ? MODE[0] : ' ';
  kinrx::axial_ini(kinrx::TRICKLE_FAMILY, mode, X, NE, NCP, NVPT, NGLB, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP,
                   NTEXP, NACTCL, THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF,
                   INTPCOEF, SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR,
                   EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, COMPTAB, MWCOMP, ATOMCNT, FEED, SPEC, TREF, RXNLNA,
                   RXNEA, KEQCOF, KEQMUL, RXNTEXP, USRINI1, USRINI2, KINRPAR, EPS, VIDXTAB, GPTR, GIDX, SFPTR, SFIDX,
                   LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR);
}

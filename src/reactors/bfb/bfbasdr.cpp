// The bed's descriptor and its exports: the structure export BFBASDR, the
// start export BFBINI and the point routines of the interface's table.
#include <initializer_list>

#include "frame/propblock.h"
#include "reactors/axial/axial_groups.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfblayout.h"
#include "reactors/bfb/bfbprop.h"
#include "reactors/tube/tubeblock.h"

namespace kinrx::bfb {

namespace {

// The phase flag of each assembly routine.  Every export and point routine
// clears it before the engine reads CFGOPT word 29, so the flag always
// follows the block at hand (a word other than 291 or 292 leaves it 0,
// which the exports refuse and the property blocks report).
AxialFlags BFB_FLAGS;

// The kinetic rate block under the name of its phase.
AxialGroup kinetic_of(const char* name) {
  AxialGroup g = AXIAL_KINETIC;
  g.name = name;
  return g;
}

void plan(const AxialBlock&, AxialPlan& p) {
  using K = AxialKind;
  using P = AxialPhase;
  const AxialGroup therm{"PHTHERM", K::Block, axial_block_group<PHTHERM>, false, false, P::Reacting,
                         axial_block_need<phtherm_sizes>};
  const AxialGroup avg{"PHSAVG", K::Block, axial_block_group<PHSAVG>, false, true, P::Reacting,
                       axial_block_need<phsavg_sizes>};
  fint g = 0;
  p.grp[g++] = AXIAL_EXTENDED;
  p.grp[g++] = therm;  // 2: gas mixture
  p.grp[g++] = therm;  // 3: bubble phase
  p.grp[g++] = therm;  // 4: emulsion phase
  p.grp[g++] = kinetic_of("KINETIC (BUBBLE PHASE)");
  p.grp[g++] = kinetic_of("KINETIC (EMULSION PHASE)");
  p.grp[g++] = {"BFBMAS", K::Point, tube_group<BFBMAS>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBPROP", K::Block, axial_block_group<BFBPROP>, false, true, P::Reacting,
                axial_block_need<bfbprop_sizes>};
  p.grp[g++] = avg;  // 9: bubble phase
  p.grp[g++] = avg;  // 10: emulsion phase
  p.grp[g++] = {"BFBHYD", K::Point, tube_group<BFBHYD>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBPRS", K::Point, tube_group<BFBPRS>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBENE", K::Point, tube_group<BFBENE>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBHGT", K::Point, tube_group<BFBHGT>, true, true, P::None, nullptr};
  p.ngrp = g;
  // The recompute: the first point's streams, the extended reactions, the
  // gas properties, both phase averages, the hydrodynamics, the rates of
  // both phases, then the split of the gas into the phases.
  fint k = 0;
  p.start[k++] = {0, bed_derive};
  for (fint grp : {1, 8, 9, 10, 11, 5, 6}) p.start[k++] = {grp, nullptr};
  p.start[k++] = {0, bed_split};
  p.nstart = k;
}

}  // namespace

bool bed_refuse(const AxialBlock& b) {
  fint nerr = 0;
  if (bfb_check_options(b.CFGOPT.p, b.KINOPT.p, b.LUSTD, b.LUERR, &nerr)) return false;
  *b.NERR = nerr != 0 ? nerr : 1;
  return true;
}

// Initialised as a constant: loading the library runs nothing.
const AxialFamily BFB_FAMILY{"bubbling-bed", BFB_NVIDX,          &BFB_FLAGS,         plan,
                             bed_refuse,     tube_group<BFBINL>, tube_group<BFBOUT>, bed_fresh};

// The flags of every routine start from 0 on each call.
void bfb_clear_flags() { BFB_FLAGS = AxialFlags{}; }

}  // namespace kinrx::bfb

namespace kinrx {

void BFBRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  bfb::bfb_clear_flags();
  axial_rxr_point(bfb::BFB_FAMILY, a, pt, 'R', out, count);
}
void BFBJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  bfb::bfb_clear_flags();
  axial_rxr_point(bfb::BFB_FAMILY, a, pt, 'J', out, count);
}

}  // namespace kinrx

KINRX_EXPORT void BFBASDR(const std::int64_t* NCOMP, const std::int64_t* NRXN, const std::int64_t* NREV,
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
                          const std::int64_t* LUSTD, const std::int64_t* LUERR, std::int64_t* NERR) {
  kinrx::bfb::bfb_clear_flags();
  kinrx::axial_asdr(kinrx::bfb::BFB_FAMILY, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, THERMO, GENOPT,
                    CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN,
                    SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, ACTPTR,
                    ACTLST, USRCLS, nullptr, ATOMCNT, NVPT, NGLB, NVAR, NEQ, VIDXTAB, GPTR, GIDX, NNZ, GNZPTR, IROW,
                    JCOL, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, SEIDX, SFPTR, SFIDX, SGPTR, SGIDX,
                    DUTAB, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR);
}

KINRX_EXPORT void BFBINI(const char* MODE, double* X, const std::int64_t* NE, const std::int64_t* NCP,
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
  (void)GENOPT;
  kinrx::bfb::bfb_clear_flags();
  kinrx::axial_ini(kinrx::bfb::BFB_FAMILY, mode, X, NE, NCP, NVPT, NGLB, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP,
                   NTEXP, NACTCL, THERMO, nullptr, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX,
                   INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN,
                   EXTNGR, EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, COMPTAB, MWCOMP, ATOMCNT, FEED, SPEC, TREF,
                   RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, USRINI1, USRINI2, KINRPAR, EPS, VIDXTAB, GPTR, GIDX, SFPTR,
                   SFIDX, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR);
}

// The bodies of the axial families' structure and start exports: the
// host's arguments bound into the engine's block, then the engine.
#include "reactors/axial/axial_detail.h"

namespace kinrx {

namespace {

// What both exports bind beyond the network: the shape of the point
// vector, the option blocks, the layout, the workspaces and the messages.
// The extents of GPTR and GIDX follow from the family's plan.
void bind_block(AxialBlock& b, const AxialFamily& fam, const fint* NVPT, const fint* NGLB, fint* THERMO,
                const fint* GENOPT, const fint* VIDXTAB, const fint* GPTR, const fint* GIDX, const fint* LIWK,
                fint* IWORK, const fint* LRWK, freal* RWORK, const fint* LUSTD, const fint* LUERR, fint* NERR) {
  b.NVPT = *NVPT;
  b.NGLB = *NGLB;
  b.NVL = *NVPT + *NGLB;
  b.THERMO = THERMO;
  b.GENOPT = GENOPT;
  b.VIDXTAB = Vec<const fint>(VIDXTAB, fam.nvidx);
  b.GPTR = Vec<const fint>(GPTR, AXIAL_MAX_GROUPS + 1);
  b.GIDX = Vec<const fint>(GIDX, 1);
  b.LIWK = *LIWK;
  b.IWORK = IWORK;
  b.LRWK = *LRWK;
  b.RWORK = RWORK;
  b.LUSTD = *LUSTD;
  b.LUERR = *LUERR;
  b.NERR = NERR;
}

}  // namespace

void axial_asdr(const AxialFamily& fam, const fint* NCOMP, const fint* NRXN, const fint* NREV, const fint* NEXT,
                const fint* NEXTCF, const fint* NEXGRP, const fint* NTEXP, const fint* NACTCL, fint* THERMO,
                const fint* GENOPT, const fint* CFGOPT, const fint* KINOPT, const fint* RXNREC, const fint* INTRPTR,
                const fint* INTPPTR, const fint* INTRIDX, const fint* INTPIDX, const freal* INTRCOEF,
                const freal* INTPCOEF, const fint* SPRPTR, const fint* SPRRXN, const fint* SPRPOS,
                const fint* SPPPTR, const fint* SPPRXN, const fint* SPPPOS, const fint* ORDPTR, const fint* ORDIDX,
                const freal* ORDEXP, const fint* EXTRXN, const fint* EXTNGR, const fint* EXGPTR, const fint* EXGIDX,
                const fint* ACTPTR, const fint* ACTLST, const fint* USRCLS, const fint* COMP_ID,
                const freal* ATOMCNT, const fint* NVPT, const fint* NGLB, fint* NVAR, fint* NEQ,
                const fint* VIDXTAB, const fint* GPTR, const fint* GIDX, fint* NNZ, fint* GNZPTR, fint* IROW,
                fint* JCOL, fint* SGRPW, fint* SAPTR, fint* SAIDX, fint* SBIDX, fint* SCPTR, fint* SCIDX,
                fint* SDIDX, fint* SEPTR, fint* SEIDX, fint* SFPTR, fint* SFIDX, fint* SGPTR, fint* SGIDX,
                const fint* DUTAB, fint* LIWK, fint* IWORK, const fint* LRWK, freal* RWORK, const fint* LUSTD,
                const fint* LUERR, fint* NERR) {
  AxialBlock b;
  axial_bind_net(b, AxialNetIn{*NCOMP, *NRXN,   *NREV,    *NEXT,    *NEXTCF,  *NEXGRP,  *NTEXP,  *NACTCL,
                               CFGOPT, KINOPT,  RXNREC,   INTRPTR,  INTPPTR,  INTRIDX,  INTPIDX, INTRCOEF,
                               INTPCOEF, SPRPTR, SPRRXN,  SPRPOS,   SPPPTR,   SPPRXN,   SPPPOS,  ORDPTR,
                               ORDIDX, ORDEXP,  EXTRXN,   EXTNGR,   EXGPTR,   EXGIDX,   nullptr, ACTPTR,
                               ACTLST, USRCLS,  COMP_ID,  nullptr,  ATOMCNT,  nullptr});
  bind_block(b, fam, NVPT, NGLB, THERMO, GENOPT, VIDXTAB, GPTR, GIDX, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR);
  b.L = {GNZPTR, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, SEIDX, SFPTR, SFIDX, SGPTR, SGIDX};
  const AxialStructure s{NVAR, NEQ, NNZ, LIWK, IROW, JCOL, DUTAB[0], DUTAB[1]};
  axial_structure(fam, b, s);
}

void axial_ini(const AxialFamily& fam, char mode, freal* X, const fint* NE, const fint* NCP, const fint* NVPT,
               const fint* NGLB, const fint* NCOMP, const fint* NRXN, const fint* NREV, const fint* NEXT,
               const fint* NEXTCF, const fint* NEXGRP, const fint* NTEXP, const fint* NACTCL, fint* THERMO,
               const fint* GENOPT, const fint* CFGOPT, const fint* KINOPT, const fint* RXNREC,
               const fint* INTRPTR, const fint* INTPPTR, const fint* INTRIDX, const fint* INTPIDX,
               const freal* INTRCOEF, const freal* INTPCOEF, const fint* SPRPTR, const fint* SPRRXN,
               const fint* SPRPOS, const fint* SPPPTR, const fint* SPPRXN, const fint* SPPPOS, const fint* ORDPTR,
               const fint* ORDIDX, const freal* ORDEXP, const fint* EXTRXN, const fint* EXTNGR, const fint* EXGPTR,
               const fint* EXGIDX, const freal* EXGMUL, const fint* ACTPTR, const fint* ACTLST,
               const fint* USRCLS, const fint* COMPTAB, const freal* MWCOMP, const freal* ATOMCNT,
               const freal* FEED, const freal* SPEC, const freal* TREF, const freal* RXNLNA, const freal* RXNEA,
               const freal* KEQCOF, const freal* KEQMUL, const freal* RXNTEXP, const freal* USRINI1,
               const freal* USRINI2, const freal* KINRPAR, const freal* EPS, const fint* VIDXTAB,
               const fint* GPTR, const fint* GIDX, fint* SFPTR, fint* SFIDX, const fint* LIWK, fint* IWORK,
               const fint* LRWK, freal* RWORK, const fint* LUSTD, const fint* LUERR, fint* NERR) {
  AxialBlock b;
  const fint n = *NCOMP > 0 ? *NCOMP : 0;
  axial_bind_net(b, AxialNetIn{*NCOMP, *NRXN,   *NREV,    *NEXT,    *NEXTCF,  *NEXGRP,  *NTEXP,  *NACTCL,
                               CFGOPT, KINOPT,  RXNREC,   INTRPTR,  INTPPTR,  INTRIDX,  INTPIDX, INTRCOEF,
                               INTPCOEF, SPRPTR, SPRRXN,  SPRPOS,   SPPPTR,   SPPRXN,   SPPPOS,  ORDPTR,
                               ORDIDX, ORDEXP,  EXTRXN,   EXTNGR,   EXGPTR,   EXGIDX,   EXGMUL,  ACTPTR,
                               ACTLST, USRCLS,  COMPTAB != nullptr ? COMPTAB + 14 * n : nullptr, MWCOMP,
                               ATOMCNT, KINRPAR});
  bind_block(b, fam, NVPT, NGLB, THERMO, GENOPT, VIDXTAB, GPTR, GIDX, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR);
  b.L.SFPTR = SFPTR;
  b.L.SFIDX = SFIDX;
  AxialStart s;
  s.X = X;
  s.NE = *NE;
  s.NCP = *NCP;
  s.EPS = EPS;
  s.FEED = FEED;
  s.SPEC = SPEC;
  s.TREF = *TREF;
  s.RXNLNA = RXNLNA;
  s.RXNEA = RXNEA;
  s.KEQCOF = KEQCOF;
  s.KEQMUL = KEQMUL;
  s.RXNTEXP = RXNTEXP;
  s.USRINI1 = USRINI1;
  s.USRINI2 = USRINI2;
  axial_start(fam, b, s, mode);
}

}  // namespace kinrx

// The bodies of the axial families' structure and start exports: the
// host's arguments bound into the engine's block, then the engine.
#include "reactors/axial/axial_detail.h"

namespace kinrx {

namespace {

// What both exports bind beyond the network: the shape of the point
// vector, the option blocks, the layout, the workspaces and the messages.
// The extents of GPTR and GIDX follow from the family's plan.
template <class Args>
void bind_block(AxialBlock& b, const AxialFamily& fam, const Args& a) {
  b.NVPT = *a.NVPT;
  b.NGLB = *a.NGLB;
  b.NVL = *a.NVPT + *a.NGLB;
  b.THERMO = a.THERMO;
  b.GENOPT = a.GENOPT;
  b.VIDXTAB = Vec<const fint>(a.VIDXTAB, fam.nvidx);
  b.GPTR = Vec<const fint>(a.GPTR, AXIAL_MAX_GROUPS + 1);
  b.GIDX = Vec<const fint>(a.GIDX, 1);
  b.LIWK = *a.LIWK;
  b.IWORK = a.IWORK;
  b.LRWK = *a.LRWK;
  b.RWORK = a.RWORK;
  b.LUSTD = *a.LUSTD;
  b.LUERR = *a.LUERR;
  b.NERR = a.NERR;
}

// The network arguments both exports take, with those only the start
// export has (the others null).
template <class Args>
AxialNetIn net_in(const Args& a, const freal* EXGMUL, const fint* COMP_ID, const freal* MWCOMP,
                  const freal* KINRPAR) {
  return AxialNetIn{*a.NCOMP,  *a.NRXN,    *a.NREV,     *a.NEXT,   *a.NEXTCF, *a.NEXGRP, *a.NTEXP, *a.NACTCL,
                    a.CFGOPT,  a.KINOPT,   a.RXNREC,    a.INTRPTR, a.INTPPTR, a.INTRIDX, a.INTPIDX, a.INTRCOEF,
                    a.INTPCOEF, a.SPRPTR,  a.SPRRXN,    a.SPRPOS,  a.SPPPTR,  a.SPPRXN,  a.SPPPOS,  a.ORDPTR,
                    a.ORDIDX,  a.ORDEXP,   a.EXTRXN,    a.EXTNGR,  a.EXGPTR,  a.EXGIDX,  EXGMUL,    a.ACTPTR,
                    a.ACTLST,  a.USRCLS,   COMP_ID,     MWCOMP,    a.ATOMCNT, KINRPAR};
}

}  // namespace

void axial_asdr(const AxialFamily& fam, const AxialAsdrArgs& a) {
  AxialBlock b;
  axial_bind_net(b, net_in(a, nullptr, static_cast<const fint*>(a.COMP_ID), nullptr, nullptr));
  bind_block(b, fam, a);
  b.L = {a.GNZPTR, a.SGRPW, a.SAPTR, a.SAIDX, a.SBIDX, a.SCPTR, a.SCIDX,
         a.SDIDX,  a.SEPTR, a.SEIDX, a.SFPTR, a.SFIDX, a.SGPTR, a.SGIDX};
  const AxialStructure s{a.NVAR, a.NEQ, a.NNZ, a.LIWK, a.IROW, a.JCOL, a.DUTAB[0], a.DUTAB[1]};
  axial_structure(fam, b, s);
}

void axial_ini(const AxialFamily& fam, const AxialIniArgs& a) {
  AxialBlock b;
  const fint n = *a.NCOMP > 0 ? *a.NCOMP : 0;
  const fint* comp_id = a.COMPTAB != nullptr ? a.COMPTAB + 14 * n : nullptr;
  axial_bind_net(b, net_in(a, a.EXGMUL, comp_id, a.MWCOMP, a.KINRPAR));
  bind_block(b, fam, a);
  b.L.SFPTR = a.SFPTR;
  b.L.SFIDX = a.SFIDX;
  AxialStart s;
  s.X = a.X;
  s.NE = *a.NE;
  s.NCP = *a.NCP;
  s.EPS = a.EPS;
  s.FEED = a.FEED;
  s.SPEC = a.SPEC;
  s.TREF = *a.TREF;
  s.RXNLNA = a.RXNLNA;
  s.RXNEA = a.RXNEA;
  s.KEQCOF = a.KEQCOF;
  s.KEQMUL = a.KEQMUL;
  s.RXNTEXP = a.RXNTEXP;
  s.USRINI1 = a.USRINI1;
  s.USRINI2 = a.USRINI2;
  // A mode letter of length 0 is no letter: it recomputes.
  axial_start(fam, b, s, a.LMODE > 0 ? a.MODE[0] : ' ');
}

}  // namespace kinrx

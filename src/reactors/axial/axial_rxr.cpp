// The axial families' point routines as RXR_INTERFACE calls them: the
// interface's arguments bound into the engine's block, then one point.
#include "reactors/axial/axial_detail.h"

namespace kinrx {

// Gathers the host's argument list and one point's data into a block on the stack, then passes
// block and point to axial_point, which gets mode, out and count unchanged. The block holds the
// host's own NERR pointer, so an error count written through it reaches the caller.
void axial_rxr_point(const AxialFamily& fam, const RxrArgs& a, const RxrPoint& pt, char mode, freal* out,
                     fint* count) {
  AxialBlock b;
  axial_bind_net(b, AxialNetIn{a.NCOMP,   a.NRXN,    a.NREV,    a.NEXT,    a.NEXTCF,  a.NEXGRP,  a.NTEXP,
                               a.NACTCL,  a.CFGOPT,  a.KINOPT,  a.RXNREC,  a.INTRPTR, a.INTPPTR, a.INTRIDX,
                               a.INTPIDX, a.INTRCOEF, a.INTPCOEF, a.SPRPTR, a.SPRRXN,  a.SPRPOS,  a.SPPPTR,
                               a.SPPRXN,  a.SPPPOS,  a.ORDPTR,  a.ORDIDX,  a.ORDEXP,  a.EXTRXN,  a.EXTNGR,
                               a.EXGPTR,  a.EXGIDX,  a.EXGMUL,  a.ACTPTR,  a.ACTLST,  a.USRCLS,  a.COMP_ID,
                               a.MWCOMP,  a.ATOMCNT, a.KINRPAR});
  b.NVPT = a.NVPT;
  b.NGLB = a.NGLB;
  b.NVL = pt.NVL;
  b.THERMO = a.THERMO;
  b.GENOPT = a.GENOPT;
  b.VIDXTAB = Vec<const fint>(a.VIDXTAB, fam.nvidx);
  b.GPTR = Vec<const fint>(a.GPTR, AXIAL_MAX_GROUPS + 1);
  // The length 1 is nominal and no bound: entries are read at GPTR(g) + a - 1, so GPTR(g) = 5 and
  // a = 3 read entry 7.
  b.GIDX = Vec<const fint>(a.GIDX, 1);
  // These raw tables are indexed from 0 but hold 1-based positions, so group g's part of SFIDX
  // starts at SFPTR[g - 1] - 1.
  b.L.GNZPTR = a.GNZPTR;
  b.L.SGRPW = a.SGRPW;
  b.L.SAPTR = a.SAPTR;
  b.L.SAIDX = a.SAIDX;
  b.L.SBIDX = a.SBIDX;
  b.L.SCPTR = a.SCPTR;
  b.L.SCIDX = a.SCIDX;
  b.L.SDIDX = a.SDIDX;
  b.L.SEPTR = a.SEPTR;
  b.L.SEIDX = a.SEIDX;
  b.L.SFPTR = a.SFPTR;
  b.L.SFIDX = a.SFIDX;
  b.L.SGPTR = a.SGPTR;
  b.LIWK = a.LIWK;
  b.IWORK = a.IWORK;
  b.LRWK = a.LRWK;
  b.RWORK = a.RWORK;
  b.LUSTD = a.LUSTD;
  b.LUERR = a.LUERR;
  b.NERR = a.NERR;
  b.RESBUF = a.RESBUF;
  // Only mode 'J' gets the separate PTJBUF; any other letter passes PTCOL twice.
  const AxialPoint p{pt.NCP, pt.JPT, pt.IPT, pt.NPTS, pt.Z, pt.PTVAL, pt.PTDER, pt.PTCOL,
                     mode == 'J' ? pt.PTJBUF : pt.PTCOL, pt.LRWK};
  axial_point(fam, b, p, mode, out, count);
}

}  // namespace kinrx

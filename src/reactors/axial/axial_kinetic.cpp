// The kinetic rate block and the extended-reaction equations as groups of
// the axial engine (see axial_groups.h).
#include <algorithm>

#include "kinetics/exr.h"
#include "kinetics/kinblock.h"
#include "reactors/axial/axial_groups.h"

namespace kinrx {

namespace {

// The reaction records and the integrated reactions' store, which both
// nets read.
template <class Net>
void store_of(Net& m, const AxialBlock& b) {
  m.rxnrec = b.RXNREC;
  m.intrptr = b.INTRPTR;
  m.intpptr = b.INTPPTR;
  m.intridx = b.INTRIDX;
  m.intpidx = b.INTPIDX;
  m.intrcoef = b.INTRCOEF;
  m.intpcoef = b.INTPCOEF;
}

KinNet kin_net(const AxialBlock& b) {
  KinNet m;
  m.ncomp = b.NCOMP;
  m.nrxn = b.NRXN;
  m.nrev = b.NREV;
  m.nextcf = b.NEXTCF;
  m.ntexp = b.NTEXP;
  m.nactcl = b.NACTCL;
  m.cfgopt = b.CFGOPT;
  m.kinopt = b.KINOPT;
  store_of(m, b);
  m.sprptr = b.SPRPTR;
  m.sprrxn = b.SPRRXN;
  m.sprpos = b.SPRPOS;
  m.sppptr = b.SPPPTR;
  m.spprxn = b.SPPRXN;
  m.spppos = b.SPPPOS;
  m.ordptr = b.ORDPTR;
  m.ordidx = b.ORDIDX;
  m.ordexp = b.ORDEXP;
  m.actptr = b.ACTPTR;
  m.actlst = b.ACTLST;
  m.usrcls = b.USRCLS;
  m.mwcomp = b.MWCOMP;
  m.kinrpar = b.KINRPAR;
  return m;
}

ExrNet exr_net(const AxialBlock& b) {
  ExrNet m;
  m.atomcnt = b.ATOMCNT;
  m.next = b.NEXT;
  m.nextcf = b.NEXTCF;
  m.nexgrp = b.NEXGRP;
  store_of(m, b);
  m.extrxn = b.EXTRXN;
  m.extngr = b.EXTNGR;
  m.exgptr = b.EXGPTR;
  m.exgidx = b.EXGIDX;
  m.exgmul = b.EXGMUL;
  return m;
}

// The side lists of the call as the value passes read them.
KinSideIn side_in(const AxialCall& c) {
  KinSideIn s;
  s.sgrpw = c.sgrpw;
  s.nch = c.nsa;
  s.saidx = c.saidx;
  s.sbidx = c.sbidx;
  s.nkeep = c.nsc;
  s.scidx = c.scidx;
  s.sdidx = c.sdidx;
  s.nse = c.nse;
  s.seidx = c.seidx;
  s.nsf = c.nsf;
  s.sfidx = c.sfidx;
  s.nsg = c.nsg;
  s.sgidx = c.sgidx;
  return s;
}

// 'S'.  A short IWORK is answered as a need (no box): the engine asks the
// host for it.  The block then stopped before its elimination, so its
// counts are those of the full list, bounds of what it needs.
void kinetic_structure(AxialCall& c, const KinNet& m, Vec<fint> iw, Vec<freal> rw) {
  const AxialBlock& b = *c.blk;
  KinSide s;
  s.saidx = c.saidx;
  s.sbidx = c.sbidx;
  s.scidx = c.scidx;
  s.sdidx = c.sdidx;
  s.seidx = c.seidx;
  s.sfidx = c.sfidx;
  s.sgidx = c.sgidx;
  fint nnz = 0, nerr = 0;
  const KinStrResult r = KINSTR(m, nnz, c.irow, c.jcol, s, c.liwk, iw, c.lrwk, rw, b.LUSTD, b.LUERR, nerr, true);
  c.liwk_need = r.need.liwk;
  if (r.code == KIN_SHORT_LISTS || r.code == KIN_SHORT_WORK) {
    const KinNeed& n = r.need;
    const bool work = r.code == KIN_SHORT_WORK;
    // With IWORK short the lists are not tested by the block: here, when
    // it counted them.
    c.short_room = !work || (n.exact && (n.pattern > std::min(c.irow.n, c.jcol.n) ||
                                         n.chain > std::min(c.saidx.n, c.sbidx.n) ||
                                         n.map > std::min(c.scidx.n, c.sdidx.n) || n.se > c.seidx.n ||
                                         n.sf > c.sfidx.n || n.sg > c.sgidx.n));
    // The full value list stands for the pattern in the lists, the kept
    // entries (before merging) for the pattern counted for the work.
    c.nnz = work && !c.short_room ? n.map : n.pattern;
    c.rows = c.nsg = n.sg;
    c.sgrpw = n.pattern;
    c.nsa = n.chain;
    c.nsc = n.map;
    c.nse = n.se;
    c.nsf = n.sf;
    return;
  }
  c.nerr = nerr;
  c.nnz = nnz;
  c.rows = c.nsg = s.nsg;
  c.sgrpw = s.sgrpw;
  c.nsa = s.nch;
  c.nsc = s.nkeep;
  c.nse = s.nse;
  c.nsf = s.nsf;
}

}  // namespace

void axial_kinetic_group(AxialCall& c) {
  const AxialBlock& b = *c.blk;
  const KinNet m = kin_net(b);
  const Vec<fint> iw(c.iwork, c.liwk);
  const Vec<freal> rw(c.rwork, c.lrwk);
  fint nerr = 0;
  switch (c.mode) {
    case 'S':
      kinetic_structure(c, m, iw, rw);
      return;
    case 'J': {
      fint nnz = c.nnz;
      KINJAC(Vec<const freal>(c.x.p, c.x.n), m, nnz, side_in(c), c.out, c.liwk, iw, c.lrwk, rw, b.LUSTD, b.LUERR,
             nerr);
      c.nnz = nnz;
      c.nerr = nerr;
      return;
    }
    case 'R': {
      fint nres = c.rows;
      KINRES(Vec<const freal>(c.x.p, c.x.n), m, side_in(c), nres, c.out, c.liwk, iw, c.lrwk, rw, b.LUSTD, b.LUERR,
             nerr);
      c.rows = nres;
      c.nerr = nerr;
      return;
    }
    case 'I':
      KININI(c.x, m, side_in(c), c.liwk, iw, c.lrwk, rw, b.LUSTD, b.LUERR, nerr);
      c.nerr = nerr;
      return;
    default: return;
  }
}

AxialNeed axial_kinetic_need(const AxialBlock& b, char mode, fint sgrpw) {
  const KinWork w = KINWORK(kin_net(b), mode, sgrpw);
  AxialNeed n;
  n.liwk = w.liwk;
  n.lrwk = w.lrwk;
  return n;
}

void axial_extended_group(AxialCall& c) {
  const ExrNet m = exr_net(*c.blk);
  switch (c.mode) {
    case 'S': {
      fint nvar = 0, nrow = 0, nnz = 0;
      c.short_room = !EXRSTR(m, nvar, nrow, nnz, c.irow, c.jcol);
      c.rows = nrow;
      c.nnz = nnz;
      return;
    }
    case 'J': {
      fint nval = 0;
      EXRJAC(m, nval, c.out);
      c.nnz = nval;
      return;
    }
    case 'R': {
      fint nres = 0;
      EXRRES(Vec<const freal>(c.x.p, c.x.n), m, nres, c.out);
      c.rows = nres;
      return;
    }
    case 'I': {
      fint nerr = 0;
      EXRINI(c.x, m, c.blk->LUSTD, c.blk->LUERR, nerr);
      c.nerr = nerr;
      return;
    }
    default: return;
  }
}

const AxialGroup AXIAL_KINETIC{"KINETIC", AxialKind::Kinetic, axial_kinetic_group, true, true, AxialPhase::None,
                               axial_kinetic_need};
const AxialGroup AXIAL_EXTENDED{"EXTENDED", AxialKind::Extended, axial_extended_group, false, false,
                                AxialPhase::None, nullptr};

}  // namespace kinrx

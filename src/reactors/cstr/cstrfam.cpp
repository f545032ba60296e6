// The stirred tank's entries of the family table and of its block table
// (see cstrfam.h).
#include "reactors/cstr/cstrfam.h"

#include <algorithm>

#include "common/limits.h"
#include "frame/propblock.h"
#include "reactors/cstr/cstrrpt.h"
#include "reactors/cstr/cstrvidx.h"

namespace kinrx {

namespace {

// Builds the model anew from the interface's pointers on each request, so nothing is kept between
// calls. The extra pointers are set after cstr_bind.
CstrModel model_of(const RxrArgs& a) {
  CstrModel m;
  cstr_bind(m, a);
  m.EXGMUL = a.EXGMUL;
  m.COMP_ID = a.COMP_ID, m.MWCOMP = a.MWCOMP, m.KINRPAR = a.KINRPAR;
  return m;
}

// The value modes read no row list: the interface's scratch list takes its
// place (the kinetic block's residuals use their slice of it as scratch).
CstrPattern pattern_of(const RxrArgs& a) {
  CstrPattern p;
  p.GNZPTR = a.GNZPTR, p.IROW = a.IROW, p.JCOL = a.JCOL, p.SGRPW = a.SGRPW;
  p.SAPTR = a.SAPTR, p.SAIDX = a.SAIDX, p.SBIDX = a.SBIDX;
  p.SCPTR = a.SCPTR, p.SCIDX = a.SCIDX, p.SDIDX = a.SDIDX;
  p.SEPTR = a.SEPTR, p.SEIDX = a.SEIDX, p.SFPTR = a.SFPTR, p.SFIDX = a.SFIDX;
  p.SGPTR = a.SGPTR, p.SGIDX = a.RESBUF;
  return p;
}

}  // namespace

// The unnamed count is left untouched, and a null pointer tells value_walk to skip it.
void CSTRRES(const RxrArgs& a, freal* out, fint*) { cstr_residuals(a.X, model_of(a), pattern_of(a), out, nullptr); }

void CSTRJAC(const RxrArgs& a, freal* out, fint* count) {
  cstr_jacobian(a.X, model_of(a), pattern_of(a), out, count);
}

void CSTRRPT(const RxrArgs& a, const RxrReport& r) {
  CstrRptIn in;
  in.lurpt = r.LURPT;
  in.modttl = a.MODTTL;
  in.moddesc = a.MODDESC;
  in.lmoddesc = a.LMODDESC;
  in.mechid = a.MECHID;
  in.lmechid = a.LMECHID;
  // The report does not pass through cstr_check, so the counts are brought into range here before
  // they become extents of views.
  const fint n = std::clamp<fint>(a.NCOMP, 0, MAX_COMPONENTS);
  in.x = Vec<const freal>(a.X, a.VIDXTAB[CSTR_NVIDX - 1] - 1);
  in.ncomp = n;
  in.next = a.NEXT;
  in.cfgopt = Vec<const fint>(a.CFGOPT, CFGOPT_WORDS);
  const fint nrxn = std::max<fint>(a.NRXN, 0);
  in.rxnrec = Mat<fint>(a.RXNREC, RXNREC_WORDS, nrxn);
  in.intrptr = Vec<fint>(a.INTRPTR, nrxn + 1);
  in.intpptr = Vec<fint>(a.INTPPTR, nrxn + 1);
  const fint next = std::max<fint>(a.NEXT, 0);
  // The list lengths are not passed in but come from the pointer lists, so they must be worked out
  // before the views below are made.
  const CstrStoreLens l = cstr_store_lens(nrxn, next, a.RXNREC, a.INTRPTR, a.INTPPTR, a.EXTRXN, a.EXGPTR);
  in.intridx = Vec<fint>(a.INTRIDX, l.nr);
  in.intpidx = Vec<fint>(a.INTPIDX, l.np);
  in.intrcoef = Vec<freal>(a.INTRCOEF, l.nr);
  in.intpcoef = Vec<freal>(a.INTPCOEF, l.np);
  in.extrxn = Vec<fint>(a.EXTRXN, next);
  in.extngr = Vec<fint>(a.EXTNGR, next);
  in.exgptr = Vec<fint>(a.EXGPTR, l.nprod + 1);
  in.exgidx = Vec<fint>(a.EXGIDX, l.nmem);
  in.exgmul = Vec<freal>(a.EXGMUL, l.nmem);
  in.comp_id = a.COMP_ID;
  in.mwcomp = Vec<const freal>(a.MWCOMP, n);
  in.vidxtab = Vec<const fint>(a.VIDXTAB, CSTR_NVIDX);
  in.abbrlst = StrArr(r.ABBRLST, 32, MAX_COMPONENTS);
  in.abbrlen = Vec<fint>(r.ABBRLEN, MAX_COMPONENTS);
  in.nerr = a.NERR;
  // Calls the overload that takes the gathered input record, not this routine again.
  kinrx::CSTRRPT(in);
}

// One argument record serves the four modes; what changes is where results and counts go. PHTHERM
// reports errors through the model's NERR, which the tank tests after the call.
void cstr_phase_block(CstrBlockCall& c) {
  const CstrModel& m = *c.m;
  PropBlockArgs a;
  a.mode = c.mode;
  a.CFGOPT = m.CFGOPT;
  a.phase = c.phase;
  a.THERMO = m.THERMO;
  a.COMP_ID = m.COMP_ID;
  a.MWCOMP = m.MWCOMP;
  a.NCOMP = m.ncomp;
  a.V = c.v;
  // Residuals go straight to the tank's output; in the other modes this pointer leads to work
  // space.
  a.R = c.mode == 'R' ? c.out : c.w;
  a.NZ = &c.npair;
  a.ROW = c.row;
  a.COL = c.col;
  // The structure pass stores this word in SGRPW, and value_call hands it back for the value
  // modes.
  a.NVAL = &c.sgrpw;
  a.NSA = &c.nsa, a.SA = c.sa, a.SB = c.sb;
  a.NSC = &c.nsc, a.SC = c.sc, a.SD = c.sd;
  a.NSE = &c.nse, a.SE = c.se;
  a.NSF = &c.nsf, a.SF = c.sf;
  // In residual mode the count lands in nout, which value_walk compares with the structure's row
  // count.
  a.NSG = c.mode == 'R' ? &c.nout : &c.nsg;
  a.SG = c.sg;
  a.J = c.out;
  a.LIWK = c.liwk;
  a.IWORK = c.iwork;
  a.LRWK = c.lw;
  a.W = c.w;
  a.LUSTD = m.LUSTD;
  a.LUERR = m.LUERR;
  a.NERR = m.NERR;
  PHTHERM(a);
  // The closure's row list has one entry per row, so its length is the number of rows.
  if (c.mode == 'S') c.nrow = c.nsg;
  if (c.mode == 'J') c.nout = c.npair;
}

// The sizes depend on the number of components alone; the other two arguments are there to fit the
// block table.
CstrBlockSizes cstr_phase_sizes(const CstrModel& m, fint, fint) {
  const PropBlockSizes s = phtherm_sizes(m.ncomp);
  return {s.pairs, s.chain, s.compact, s.se, s.sf, s.sg, s.work};
}

}  // namespace kinrx

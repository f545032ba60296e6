// Stock group adapters of the axial engine (see axial_groups.h).
#include "reactors/axial/axial_groups.h"

namespace kinrx {

// Hands a property block's routine one engine call as a single argument record. Counts go by
// address, so what the routine writes there lands in the call itself. V is the gathered vector in
// every mode, while R and J are null outside their own mode. The row count is copied from the SG
// count afterwards.
void axial_block_call(PropBlock fn, AxialCall& c) {
  const AxialBlock& b = *c.blk;
  // Slots a mode does not use point at the integer workspace.
  fint* spare = c.iwork;
  PropBlockArgs a{};
  a.mode = c.mode;
  a.CFGOPT = b.CFGOPT.p;
  a.phase = c.phase;
  a.THERMO = b.THERMO;
  a.COMP_ID = b.COMP_ID.p;
  a.MWCOMP = b.MWCOMP.p;
  a.NCOMP = b.NCOMP;
  a.V = c.x.p;
  a.R = c.mode == 'R' ? c.out.p : nullptr;
  a.NZ = &c.nnz;
  a.ROW = c.irow.p != nullptr ? c.irow.p : spare;
  a.COL = c.jcol.p != nullptr ? c.jcol.p : spare;
  a.NVAL = &c.sgrpw;
  a.NSA = &c.nsa;
  a.SA = c.saidx.p != nullptr ? c.saidx.p : spare;
  a.SB = c.sbidx.p != nullptr ? c.sbidx.p : spare;
  a.NSC = &c.nsc;
  a.SC = c.scidx.p != nullptr ? c.scidx.p : spare;
  a.SD = c.sdidx.p != nullptr ? c.sdidx.p : spare;
  a.NSE = &c.nse;
  a.SE = c.seidx.p != nullptr ? c.seidx.p : spare;
  a.NSF = &c.nsf;
  a.SF = c.sfidx.p != nullptr ? c.sfidx.p : spare;
  a.NSG = &c.nsg;
  a.SG = c.sgidx.p != nullptr ? c.sgidx.p : spare;
  a.J = c.mode == 'J' ? c.out.p : nullptr;
  a.LIWK = c.liwk;
  a.IWORK = c.iwork;
  a.LRWK = c.lrwk;
  a.W = c.rwork;
  a.LUSTD = b.LUSTD;
  a.LUERR = b.LUERR;
  a.NERR = &c.nerr;
  fn(a);
  if (c.mode == 'S' || c.mode == 'R') c.rows = c.nsg;
}

// Lists and integer work are asked for in 'S' alone, real work in the other modes: 100 pairs need
// 300 words of IWORK.
AxialNeed axial_block_sizes(PropBlockSizes z, char mode) {
  AxialNeed n;
  if (mode == 'S') {
    n.pairs = z.pairs;
    n.chain = z.chain;
    n.compact = z.compact;
    n.se = z.se;
    n.sf = z.sf;
    n.sg = z.sg;
    n.liwk = 3 * z.pairs;
  } else {
    n.lrwk = z.work;
  }
  return n;
}

}  // namespace kinrx

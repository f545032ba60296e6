// Test support: the views of the compiled network that the kinetic rate
// block (KinNet) and the extended-reaction equations (ExrNet) read, taken
// from the arrays of one configuration pass (support/cfgpass.h) as the pass
// left them.
#pragma once

#include "config/kincfg_args.h"
#include "kinetics/exr.h"
#include "kinetics/kinblock.h"

namespace kinrx_test {

// The reactant and product lists of the reaction store.
template <class Net>
void store_views(Net& m, kinrx::KinCfg& v) {
  m.rxnrec = v.RXNREC;
  m.intrptr = v.INTRPTR;
  m.intpptr = v.INTPPTR;
  m.intridx = v.INTRIDX;
  m.intpidx = v.INTPIDX;
  m.intrcoef = v.INTRCOEF;
  m.intpcoef = v.INTPCOEF;
}

inline kinrx::ExrNet exr_net_of(kinrx::KinCfg& v) {
  kinrx::ExrNet m;
  store_views(m, v);
  m.atomcnt = v.ATOMCNT;
  m.next = *v.NEXT;
  m.nextcf = *v.NEXTCF;
  m.nexgrp = *v.NEXGRP;
  m.extrxn = v.EXTRXN;
  m.extngr = v.EXTNGR;
  m.exgptr = v.EXGPTR;
  m.exgidx = v.EXGIDX;
  m.exgmul = v.EXGMUL;
  return m;
}

// NTEXP, the one count of the block the pass does not return: the
// reactions whose rate constant has a temperature power (RXNREC word 7 =
// 2).
inline kinrx::fint ntexp_of(kinrx::Mat<const kinrx::fint> rxnrec, kinrx::fint nrxn) {
  kinrx::fint n = 0;
  for (kinrx::fint r = 1; r <= nrxn; ++r) n += rxnrec(7, r) == 2 ? 1 : 0;
  return n;
}

inline kinrx::KinNet kin_net_of(kinrx::KinCfg& v) {
  kinrx::KinNet m;
  store_views(m, v);
  m.ncomp = v.KDIMS(1);
  m.nrxn = *v.NRXN;
  m.nrev = *v.NREV;
  m.nextcf = *v.NEXTCF;
  m.nactcl = *v.NACTCL;
  m.ntexp = ntexp_of(v.RXNREC, m.nrxn);
  m.cfgopt = v.CFGOPT;
  m.kinopt = v.KINOPT;
  m.sprptr = v.SPRPTR;
  m.sprrxn = v.SPRRXN;
  m.sprpos = v.SPRPOS;
  m.sppptr = v.SPPPTR;
  m.spprxn = v.SPPRXN;
  m.spppos = v.SPPPOS;
  m.ordptr = v.ORDPTR;
  m.ordidx = v.ORDIDX;
  m.ordexp = v.ORDEXP;
  m.actptr = v.ACTPTR;
  m.actlst = v.ACTLST;
  m.usrcls = v.USRCLS;
  m.mwcomp = v.MWCOMP;
  m.kinrpar = v.KINRPAR;
  return m;
}

}  // namespace kinrx_test

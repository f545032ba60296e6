// Test support: the views of the compiled network that the extended-reaction
// equations read, taken from the arrays of one configuration pass
// (support/cfgpass.h), sized by the pass's counts.
#pragma once

#include "config/kincfg_args.h"
#include "kinetics/exr.h"

namespace kinrx_test {

inline kinrx::ExrNet exr_net_of(kinrx::KinCfg& v) {
  using namespace kinrx;
  ExrNet m;
  m.atomcnt = v.ATOMCNT;
  m.next = *v.NEXT;
  m.nextcf = *v.NEXTCF;
  m.nexgrp = *v.NEXGRP;
  m.rxnrec = v.RXNREC;
  m.intrptr = v.INTRPTR;
  m.intpptr = v.INTPPTR;
  m.intridx = v.INTRIDX;
  m.intpidx = v.INTPIDX;
  m.intrcoef = v.INTRCOEF;
  m.intpcoef = v.INTPCOEF;
  m.extrxn = v.EXTRXN;
  m.extngr = v.EXTNGR;
  m.exgptr = v.EXGPTR;
  m.exgidx = v.EXGIDX;
  m.exgmul = v.EXGMUL;
  return m;
}

}  // namespace kinrx_test

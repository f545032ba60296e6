// The trickle bed's evaluation side (class 57) under hostile values, short
// work arrays, failing host services (the flash among them) and hostile
// collocation tables: the input and the checks are evalaxial.h's.  The
// flash normalises THERMO words 11 to 14 and sets word 29, and leaves them
// so.
#include "evalaxial.h"

#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"
#include "refhost/driver_trickle.h"

namespace {

namespace ev = kinrx_fuzz::eval;

const ev::AxialTarget& target() {
  static const ev::AxialTarget t = [] {
    ev::AxialTarget a;
    a.family = "trickle";
    a.layout = TBRVIDX;
    a.structure = TBRASDR;
    a.start = TBRINI;
    a.nvidx = kinrx::TRICKLE_NVIDX;
    a.ngrp_max = kinrx::TRICKLE_GROUPS;
    a.gidx_bound = [](const refhost::BlockRun& r, ev::fint nuser) {
      return kinrx::trickle_gidx_bound(r.ncomp, r.nrxn, r.nrev, r.nextcf, r.nexgrp, r.ntexp, r.nactcl, nuser);
    };
    a.comp_id = true;
    a.class_ok = [](ev::fint cls) { return cls == 57; };
    a.specify = [](refhost::BlockRun& r, ev::fint ne, ev::fint ncp) {
      refhost::TrickleFamily f;
      f.ne = ne;
      f.ncp = ncp;
      f.specify(r);
    };
    a.thermo_free = {11, 12, 13, 14, 29};
    return a;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ev::axial_one_input(target(), data, size);
}

// The bubbling fluidized bed's evaluation side (class 58) under hostile
// values, short work arrays, failing host services and hostile collocation
// tables: the input and the checks are evalaxial.h's.
#include "evalaxial.h"

#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "refhost/driver_bfb.h"

namespace {

namespace ev = kinrx_fuzz::eval;

const ev::AxialTarget& target() {
  static const ev::AxialTarget t = [] {
    ev::AxialTarget a;
    a.family = "bfb";
    a.layout = BFBVIDX;
    a.structure = BFBASDR;
    a.start = BFBINI;
    a.nvidx = kinrx::bfb::BFB_NVIDX;
    a.ngrp_max = kinrx::bfb::BFB_NGRP;
    a.gidx_bound = [](const refhost::BlockRun& r, ev::fint nuser) {
      return kinrx::bfb::bfb_gidx_bound(r.ncomp, r.nrxn, r.nrev, r.nextcf, r.nexgrp, r.ntexp, r.nactcl, nuser);
    };
    a.comp_id = false;
    a.class_ok = [](ev::fint cls) { return cls == 58; };
    a.specify = [](refhost::BlockRun& r, ev::fint ne, ev::fint ncp) {
      refhost::BedFamily f;
      f.ne = ne;
      f.ncp = ncp;
      f.specify(r);
    };
    return a;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ev::axial_one_input(target(), data, size);
}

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
  static const ev::AxialTarget t = ev::axial_target<refhost::BedFamily, kinrx::bfb::bfb_gidx_bound>(
      "bfb", BFBVIDX, BFBASDR, BFBINI, kinrx::bfb::BFB_NVIDX, kinrx::bfb::BFB_NGRP,
      [](ev::fint cls) { return cls == 58; });
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ev::axial_one_input(target(), data, size);
}

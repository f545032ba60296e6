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
    ev::AxialTarget a = ev::axial_target<refhost::TrickleFamily, kinrx::trickle_gidx_bound>(
        "trickle", TBRVIDX, TBRASDR, TBRINI, kinrx::TRICKLE_NVIDX, kinrx::TRICKLE_GROUPS,
        [](ev::fint cls) { return cls == 57; });
    a.comp_id = true;
    a.thermo_free = {11, 12, 13, 14, 29};
    return a;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ev::axial_one_input(target(), data, size);
}

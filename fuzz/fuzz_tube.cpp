// The tubular block's evaluation side (classes 51, 52, 53 and 56) under
// hostile values, short work arrays, failing host services and hostile
// collocation tables: the input and the checks are evalaxial.h's.  The
// user routines of the seed set are the example library's rate
// (ukin_lh.c) and the class equation of tests/support/ukin_first_order.h.
// fuzz-extra: examples/user-kinetics/ukin_lh.c
#include "evalaxial.h"
#include "tests/support/ukin_first_order.h"

#include "kinrx_ukin.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/driver_tube.h"

namespace {

namespace ev = kinrx_fuzz::eval;

const ev::AxialTarget& target() {
  static const ev::AxialTarget t = [] {
    ev::AxialTarget a = ev::axial_target<refhost::TubeFamily, kinrx::tube_gidx_bound>(
        "tube", PFRVIDX, PFRASDR, PFRINI, kinrx::TUBE_NVIDX, kinrx::TUBE_MAX_GROUPS,
        [](ev::fint cls) { return cls != 54 && cls != 57 && cls != 58; });
    a.register_routines = [] {
      refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&USER_UKINRATE>());
      refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&kinrx_test::class_equation>());
    };
    a.user_routines = {"USER_UKINRATE", "USER_UKINCEQN"};
    return a;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ev::axial_one_input(target(), data, size);
}

// Test support for user kinetics: a freshly loaded library state, an empty
// dispatcher, and the two message units pointed at buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kinetics/kinstate.h"
#include "kinetics/rxrctx.h"
#include "refhost/dispatch.h"
#include "refhost/faults.h"
#include "refhost/unittab.h"

namespace kinrx_test {

class UkEnv {
 public:
  static constexpr std::int64_t kStd = 61;
  static constexpr std::int64_t kErr = 62;
  UkEnv() {
    kinrx::kin_state_reset();
    refhost::reset_dispatcher();
    refhost::clear_faults();
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
  }
  ~UkEnv() {
    kinrx::kin_state_reset();
    refhost::reset_dispatcher();
    refhost::clear_faults();
    refhost::unit_reset_all();
  }
  UkEnv(const UkEnv&) = delete;
  UkEnv& operator=(const UkEnv&) = delete;

  std::string out() const { return refhost::unit_buffer(kStd); }
  std::string err() const { return refhost::unit_buffer(kErr); }
  void clear_units() const {
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
  }
  // MECHID of the context, blank-padded to 16.
  static void mechid(std::string_view id) { RXR_SET_MECHID(id.data(), id.size()); }
};

inline int occurrences(const std::string& hay, std::string_view needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

}  // namespace kinrx_test

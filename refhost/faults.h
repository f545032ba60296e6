// Fault injection for the reference host's services.
//
// Every refhost service that can fail asks should_fail("<ROUTINE>") at the
// start of its work and, when told so, reports the failure exactly as it
// would a real one (a non-zero error word, an error counted, false).  Tests
// use this to reach the library's failure paths.
//
//   refhost::fail_next("QVM_OPEN");            // the next QVM_OPEN fails
//   refhost::fail_next("KRXIO_WRITE", 3);      // the next three writes fail
//   refhost::fail_after("QVM_THERMO", 2);      // the third call from now fails
//   refhost::fail_always("KRXIO_UREAD", true); // every read fails until cleared
//   refhost::clear_faults();                   // forget all of them
//
// Names are the routine names (case matters, trailing blanks ignored).
// A FaultGuard clears every fault when it goes out of scope.
#pragma once

#include <cstdint>
#include <string_view>

namespace refhost {

// The next `count` calls of the service fail.
void fail_next(std::string_view name, std::int64_t count = 1);
// The next `skip` calls of the service succeed, then `count` calls fail.
void fail_after(std::string_view name, std::int64_t skip, std::int64_t count = 1);
// Every call of the service fails while `on` is true.
void fail_always(std::string_view name, bool on);
// Forget every armed fault and the counts of injected failures.
void clear_faults();
// Asked by a service: true when this call is to fail.  Consumes one of the
// fail_next calls.
bool should_fail(std::string_view name);
// How many failures were injected into the service since clear_faults.
std::int64_t injected_count(std::string_view name);

// Calls of QVM_PAUSE so far (it never waits in tests; see files.h).
std::int64_t pause_count();

struct FaultGuard {
  FaultGuard() = default;
  FaultGuard(const FaultGuard&) = delete;
  FaultGuard& operator=(const FaultGuard&) = delete;
  ~FaultGuard() { clear_faults(); }
};

}  // namespace refhost

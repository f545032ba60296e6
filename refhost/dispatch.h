// The reference host's call dispatcher (QVS_FPFNDC, QVS_DOCALL_20,
// QVS_DOCALL): routines are found by exact name, first in a registry that
// tests and host programs fill, then among the symbols of the running
// program and the libraries it has loaded (dlsym), then in the user
// libraries loaded with load_user_library.  A name found nowhere gives
// handle 0.
//
// A registered routine has one uniform signature: it receives the
// forwarded slots (18 or 78) as an array.  slot_routine<&fn>() adapts a
// routine written against a typed prototype (include/kinrx_ukin.h) to it:
//
//   void my_rate(const char* mode, const char* mechid, ...);   // typed
//   refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&my_rate>());
//
// A routine found by symbol is called with the slots and the two trailing
// lengths as its argument list, however many arguments it declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace refhost {

using SlotRoutine = void (*)(void* const* slots, std::size_t nslots);

// Registry: a later registration of a name replaces the earlier one.
void register_routine(std::string_view name, SlotRoutine fn);
void unregister_routine(std::string_view name);
// Forgets the registry, every handle and the call log, and unloads the
// user libraries.
void reset_dispatcher();

// Loads a shared library whose routines the look-up then finds by symbol
// (after the registry and the running program).  False, with the loader's
// message in *error, when it cannot be loaded.
bool load_user_library(const std::string& path, std::string* error = nullptr);
// Unloads them; handles that pointed into them call nothing afterwards.
void unload_user_libraries();

// Call log (off by default).
struct DispatchCall {
  std::int64_t handle = 0;
  std::string name;               // the routine's name ("" for an unknown handle)
  std::vector<void*> slots;       // the forwarded slots
  std::size_t len1 = 0, len2 = 0; // the trailing lengths
};
void log_calls(bool on);
const std::vector<DispatchCall>& call_log();
void clear_call_log();
// Look-ups of a name (found or not) since the last reset.
std::int64_t lookup_count(std::string_view name);

// ---- adapting a typed routine ------------------------------------------------

template <class T>
T slot_as(void* s) {
  if constexpr (std::is_pointer_v<T>)
    return static_cast<T>(s);
  else
    return static_cast<T>(reinterpret_cast<std::uintptr_t>(s));
}

template <auto F>
struct SlotAdapter;

template <class... A, void (*F)(A...)>
struct SlotAdapter<F> {
  template <std::size_t... I>
  static void call(void* const* s, std::index_sequence<I...>) {
    F(slot_as<A>(s[I])...);
  }
  // Calls F with the first sizeof...(A) slots; nothing when there are fewer.
  static void run(void* const* s, std::size_t n) {
    if (n >= sizeof...(A)) call(s, std::index_sequence_for<A...>{});
  }
};

template <auto F>
SlotRoutine slot_routine() {
  return &SlotAdapter<F>::run;
}

}  // namespace refhost

// The reference host's call dispatcher.
//
// Forwarding: a routine found by symbol is called with all 18 or 78 slots
// and the two lengths as its arguments, although it declares fewer (a
// user-kinetics routine declares 16, 17 or 24).  This relies on a calling
// convention in which the caller removes the arguments it pushed (x86-64
// System V and Windows x64): the callee reads the arguments it declares,
// in their places, and the rest are the caller's to remove.  Every slot is
// one machine word passed as an integer-class argument, so an address, a
// length or a filler travels the same way whatever the callee declares.
#include "refhost/dispatch.h"

#ifdef _WIN32
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <map>

#include "host/host_dispatch.h"
#include "refhost/faults.h"

namespace refhost {

namespace {

// The platform's loader: a library by path, a symbol of one library, and a
// symbol of the running program or any library it has loaded.
#ifdef _WIN32
void* lib_open(const std::string& path, std::string* error) {
  HMODULE h = LoadLibraryA(path.c_str());
  if (h == nullptr && error) *error = "LoadLibrary failed with code " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(h);
}
void lib_close(void* h) { FreeLibrary(reinterpret_cast<HMODULE>(h)); }
void* lib_sym(void* h, const char* name) {
  FARPROC f = GetProcAddress(reinterpret_cast<HMODULE>(h), name);
  void* p = nullptr;
  std::memcpy(&p, &f, sizeof p);
  return p;
}
void* program_sym(const char* name) {
  HMODULE mods[1024];
  DWORD needed = 0;
  if (!EnumProcessModules(GetCurrentProcess(), mods, sizeof mods, &needed)) return nullptr;
  const DWORD n = needed / sizeof(HMODULE) < 1024 ? needed / sizeof(HMODULE) : 1024;
  for (DWORD k = 0; k < n; ++k)
    if (void* p = lib_sym(reinterpret_cast<void*>(mods[k]), name)) return p;
  return nullptr;
}
#else
void* lib_open(const std::string& path, std::string* error) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr && error) {
    const char* m = dlerror();
    *error = m ? m : "cannot load";
  }
  return h;
}
void lib_close(void* h) { dlclose(h); }
void* lib_sym(void* h, const char* name) { return dlsym(h, name); }
void* program_sym(const char* name) { return dlsym(RTLD_DEFAULT, name); }
#endif

struct Entry {
  std::string name;
  SlotRoutine fn = nullptr;  // registered routine
  void* sym = nullptr;       // routine found by symbol
  bool in_user_lib = false;  // sym lies in a library of load_user_library
};

struct Dispatcher {
  std::map<std::string, SlotRoutine, std::less<>> registry;
  std::vector<Entry> entries;  // handle h is entries[h - 1]
  std::vector<void*> libs;
  std::map<std::string, std::int64_t, std::less<>> lookups;
  bool log = false;
  std::vector<DispatchCall> calls;
};

Dispatcher& d() {
  static Dispatcher disp;
  return disp;
}

std::string_view trimmed(const char* s, std::size_t n) {
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return {s, n};
}

template <std::size_t>
using Word = void*;

template <std::size_t... I>
void call_symbol(void* sym, void* const* s, std::size_t l1, std::size_t l2, std::index_sequence<I...>) {
  using Fn = void (*)(Word<I>..., std::size_t, std::size_t);
  Fn f = nullptr;
  std::memcpy(&f, &sym, sizeof f);
  f(s[I]..., l1, l2);
}

template <std::size_t N>
void docall(std::int64_t handle, void* const* s, std::size_t l1, std::size_t l2) {
  Dispatcher& ds = d();
  const Entry* e = (handle >= 1 && handle <= static_cast<std::int64_t>(ds.entries.size()))
                       ? &ds.entries[static_cast<std::size_t>(handle - 1)]
                       : nullptr;
  if (ds.log) ds.calls.push_back({handle, e ? e->name : std::string(), std::vector<void*>(s, s + N), l1, l2});
  if (e == nullptr) return;
  if (e->fn != nullptr)
    e->fn(s, N);
  else if (e->sym != nullptr)
    call_symbol(e->sym, s, l1, l2, std::make_index_sequence<N>{});
}

}  // namespace

void register_routine(std::string_view name, SlotRoutine fn) { d().registry[std::string(name)] = fn; }

void unregister_routine(std::string_view name) {
  auto it = d().registry.find(name);
  if (it != d().registry.end()) d().registry.erase(it);
}

void reset_dispatcher() {
  unload_user_libraries();
  Dispatcher& ds = d();
  ds.registry.clear();
  ds.entries.clear();
  ds.lookups.clear();
  ds.calls.clear();
  ds.log = false;
}

bool load_user_library(const std::string& path, std::string* error) {
  void* h = lib_open(path, error);
  if (h == nullptr) return false;
  d().libs.push_back(h);
  return true;
}

void unload_user_libraries() {
  Dispatcher& ds = d();
  for (Entry& e : ds.entries)
    if (e.in_user_lib) {
      e.sym = nullptr;
      e.in_user_lib = false;
    }
  for (void* h : ds.libs) lib_close(h);
  ds.libs.clear();
}

void log_calls(bool on) { d().log = on; }
const std::vector<DispatchCall>& call_log() { return d().calls; }
void clear_call_log() { d().calls.clear(); }

std::int64_t lookup_count(std::string_view name) {
  auto it = d().lookups.find(name);
  return it == d().lookups.end() ? 0 : it->second;
}

}  // namespace refhost

extern "C" {

void QVS_FPFNDC(hint* handle, const char* name, hlen lname) {
  using namespace refhost;
  Dispatcher& ds = d();
  const std::string key(trimmed(name, lname));
  ++ds.lookups[key];
  *handle = 0;
  if (should_fail("QVS_FPFNDC") || key.empty()) return;
  Entry found;
  found.name = key;
  if (auto it = ds.registry.find(key); it != ds.registry.end()) {
    found.fn = it->second;
  } else if (void* s = program_sym(key.c_str()); s != nullptr) {
    found.sym = s;
  } else {
    for (void* lib : ds.libs)
      if (void* ls = lib_sym(lib, key.c_str()); ls != nullptr) {
        found.sym = ls;
        found.in_user_lib = true;
        break;
      }
  }
  if (found.fn == nullptr && found.sym == nullptr) return;
  // One handle per name: a new look-up refreshes what it calls.
  for (std::size_t k = 0; k < ds.entries.size(); ++k)
    if (ds.entries[k].name == key) {
      ds.entries[k] = found;
      *handle = static_cast<hint>(k + 1);
      return;
    }
  ds.entries.push_back(found);
  *handle = static_cast<hint>(ds.entries.size());
}

#define KRX_NAMES10(x) x##0, x##1, x##2, x##3, x##4, x##5, x##6, x##7, x##8, x##9
#define KRX_NAMES8(x) x##0, x##1, x##2, x##3, x##4, x##5, x##6, x##7

void QVS_DOCALL_20(const hint* handle, KRX_SLOTS10(a), KRX_SLOTS8(b), hlen l1, hlen l2) {
  void* const s[KRX_DOCALL20_SLOTS] = {KRX_NAMES10(a), KRX_NAMES8(b)};
  refhost::docall<KRX_DOCALL20_SLOTS>(*handle, s, l1, l2);
}

void QVS_DOCALL(const hint* handle, KRX_SLOTS10(a), KRX_SLOTS10(b), KRX_SLOTS10(c), KRX_SLOTS10(d),
                KRX_SLOTS10(e), KRX_SLOTS10(f), KRX_SLOTS10(g), KRX_SLOTS8(h), hlen l1, hlen l2) {
  void* const s[KRX_DOCALL_SLOTS] = {KRX_NAMES10(a), KRX_NAMES10(b), KRX_NAMES10(c), KRX_NAMES10(d),
                                     KRX_NAMES10(e), KRX_NAMES10(f), KRX_NAMES10(g), KRX_NAMES8(h)};
  refhost::docall<KRX_DOCALL_SLOTS>(*handle, s, l1, l2);
}

}  // extern "C"

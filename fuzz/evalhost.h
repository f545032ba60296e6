// The evaluation side under fuzzing: a host that hands the library hostile
// values, short work arrays and failing services, shared by the family
// targets (fuzz_cstr.cpp and the axial families').
//
// A run goes through the host's order of calls (request 1, layout,
// structure, start values, then requests 2, 7 and 5) on arrays that this
// host allocates for the run: every one exactly as long as the host says
// it is, with guard words on both sides that AddressSanitizer also treats
// as out of bounds, so a read or write past an array stops the run where it
// happens.  The configuration's arrays are copies, at the lengths their
// counts and pointer lists give, of a configuration pass that ran once at
// start-up; after every call the copies are compared with the pass's
// arrays (an evaluation writes nothing into them).
//
// Each call of an export runs in a phase window.  Inside it:
//  - the faults the input planned for that phase are armed;
//  - every host service the library calls is observed (the targets link
//    with --wrap for each; see evalwrap.h): a service that fails,
//    injected or of its own accord (a property call refused at a
//    non-positive temperature), is noted;
//  - in requests 2 and 7, a heap allocation made outside a host service
//    is a finding (the host's services and the user routines may
//    allocate; the library may not).
// After the call the window's checks run (see Window::close): guard words,
// the configuration copies, the error word, the message, and that a
// noted failure came back through NERR.
//
// Replay: the configuration passes of every seed run once, in a fixed
// order, before the first input of a process, and every run then resets
// the library's persistent state (the reactor context, the call-out
// handles, the frame's static storage) and the reference host's (faults,
// units, dispatcher, paging) to what they are after those passes; so an
// input gives the same run in a campaign process as replayed on its own.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

#include "common/shared_state.h"
#include "frame/frame_state.h"
#include "kinetics/kinstate.h"
#include "reactors/bfb/bfbstate.h"
#include "reactors/tube/tube_state.h"
#include "refhost/dispatch.h"
#include "refhost/driver.h"
#include "refhost/files.h"
#include "refhost/groups.h"
#include "refhost/paging.h"
#include "refhost/units.h"

namespace kinrx_fuzz::eval {

using fint = std::int64_t;

// ---- the input ----------------------------------------------------------------

// Bytes of the input, taken from the front; past the end every value is 0.
class In {
 public:
  In(const std::uint8_t* d, std::size_t n) : p_(d), n_(n) {}
  std::size_t left() const { return n_ - k_; }
  std::uint8_t u8() { return k_ < n_ ? p_[k_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  double f64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_, k_ = 0;
};

// A length the input asks for: kGenerous gives the host's own (generous)
// length, any other value at most that.
constexpr std::uint32_t kGenerous = 0xFFFFFFFFu;
inline fint length_of(std::uint32_t want, fint generous) {
  return want == kGenerous ? generous : static_cast<fint>(want) < generous ? static_cast<fint>(want) : generous;
}

// ---- guarded host arrays --------------------------------------------------------

// Every host array of a run, for the guard checks after each call.
class Arena;

class Guarded {
 public:
  Guarded(const char* name, std::size_t elem, std::size_t count);
  ~Guarded();
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  void* data() const { return data_; }
  std::size_t count() const { return count_; }
  const char* name() const { return name_; }
  // True when both guards hold their pattern.
  bool intact() const;

 private:
  const char* name_;
  std::size_t count_, bytes_, room_ = 0;
  unsigned char* base_;
  unsigned char* data_;
};

constexpr std::size_t kGuardBytes = kGuardWords * 8;
constexpr unsigned char kGuardByte = 0xA7;

// Freed arrays are kept for the next runs (allocating and freeing the
// large work arrays of every run costs more than the run): a block waits
// in the pool, all of it poisoned, for an array it holds with at most
// twice the room; the room past the array's right guard stays poisoned.
class Pool {
 public:
  unsigned char* take(std::size_t bytes, std::size_t& room) {
    auto it = free_.lower_bound(bytes);
    if (it == free_.end() || it->first > 2 * bytes + 4096) {
      room = bytes;
      return static_cast<unsigned char*>(std::malloc(bytes));
    }
    unsigned char* p = it->second;
    room = it->first;
    free_.erase(it);
    held_ -= room;
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
    return p;
  }
  void give(unsigned char* p, std::size_t room) {
    if (held_ + room > kMaxHeld) {
      ASAN_UNPOISON_MEMORY_REGION(p, room);
      std::free(p);
      return;
    }
    ASAN_POISON_MEMORY_REGION(p, room);
    free_.emplace(room, p);
    held_ += room;
  }

 private:
  static constexpr std::size_t kMaxHeld = std::size_t{64} << 20;
  std::multimap<std::size_t, unsigned char*> free_;
  std::size_t held_ = 0;
};

inline Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: arrays may outlive static destruction
  return *p;
}

inline Guarded::Guarded(const char* name, std::size_t elem, std::size_t count)
    : name_(name), count_(count), bytes_(elem * count) {
  const std::size_t body = (bytes_ + 7) / 8 * 8;
  base_ = pool().take(kGuardBytes + body + kGuardBytes, room_);
  data_ = base_ + kGuardBytes;
  std::memset(base_, kGuardByte, kGuardBytes);
  std::memset(data_, 0, bytes_);
  std::memset(data_ + bytes_, kGuardByte, body - bytes_ + kGuardBytes);
  ASAN_POISON_MEMORY_REGION(base_, kGuardBytes);
  ASAN_POISON_MEMORY_REGION(data_ + bytes_, room_ - kGuardBytes - bytes_);
}

inline Guarded::~Guarded() { pool().give(base_, room_); }

inline bool Guarded::intact() const {
  const std::size_t body = (bytes_ + 7) / 8 * 8;
  ASAN_UNPOISON_MEMORY_REGION(base_, kGuardBytes);
  ASAN_UNPOISON_MEMORY_REGION(data_ + bytes_, body - bytes_ + kGuardBytes);
  bool ok = true;
  for (std::size_t k = 0; k < kGuardBytes; ++k) ok = ok && base_[k] == kGuardByte;
  for (std::size_t k = bytes_; k < body + kGuardBytes; ++k) ok = ok && data_[k] == kGuardByte;
  ASAN_POISON_MEMORY_REGION(base_, kGuardBytes);
  ASAN_POISON_MEMORY_REGION(data_ + bytes_, body - bytes_ + kGuardBytes);
  return ok;
}

// The arrays of one run.  Asked for again at its length, an array is the
// same; at another length (a host that grows or shortens it) it is a new
// one that takes over the contents its earlier self held, as far as both
// reach.
class Arena {
 public:
  template <class T>
  T* get(const char* name, fint count) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    auto it = by_name_.find(name);
    // The same length again: the host hands the same array.
    if (it != by_name_.end() && arrays_[it->second]->count() == n) return static_cast<T*>(arrays_[it->second]->data());
    auto fresh = std::make_unique<Guarded>(name, sizeof(T), n);
    if (it != by_name_.end()) {
      Guarded& old = *arrays_[it->second];
      const std::size_t k = std::min(old.count(), n);
      if (k > 0) std::memcpy(fresh->data(), old.data(), k * sizeof(T));
      check_one(old);
      arrays_[it->second] = std::move(fresh);
      return static_cast<T*>(arrays_[it->second]->data());
    }
    by_name_[name] = arrays_.size();
    arrays_.push_back(std::move(fresh));
    return static_cast<T*>(arrays_.back()->data());
  }
  // A copy of n values of the host's own (n may be 0).
  template <class T>
  T* copy(const char* name, const T* from, fint n) {
    T* p = get<T>(name, n);
    if (n > 0) std::memcpy(p, from, static_cast<std::size_t>(n) * sizeof(T));
    return p;
  }
  template <class T>
  fint count_of(const char* name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? 0 : static_cast<fint>(arrays_[it->second]->count());
  }
  void check(const char* after) const {
    for (const auto& a : arrays_)
      if (!a->intact()) finding("guard words damaged around", std::string(a->name()) + " after " + after);
  }
  void clear() {
    arrays_.clear();
    by_name_.clear();
  }

 private:
  static void check_one(const Guarded& g) {
    if (!g.intact()) finding("guard words damaged around", std::string(g.name()) + " (before the host grew it)");
  }
  std::vector<std::unique_ptr<Guarded>> arrays_;
  std::map<std::string, std::size_t, std::less<>> by_name_;
};

// ---- host services, failures and allocations ------------------------------------

// What the wrapped services saw in the current window.
struct ServiceLog {
  int failed = 0;               // services that failed (must come back through NERR)
  const char* first = nullptr;  // the first of them
  int writes_failed = 0;        // message or report lines that could not be written
  fint allocations = 0;         // heap allocations by the library (counted windows only)
};

struct Observer {
  int depth = 0;             // > 0 inside a host service or a user routine
  bool window = false;       // inside an export call
  bool count_allocs = false; // requests 2 and 7
  ServiceLog log;
  // Names of the user routines the host registers: a look-up of one of
  // them that finds nothing is a failing service.
  std::vector<std::string> user_routines;
};

inline Observer& observer() {
  static Observer o;
  return o;
}

struct HostCall {
  HostCall() { ++observer().depth; }
  ~HostCall() { --observer().depth; }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;
};

inline void service_failed(const char* name) {
  Observer& o = observer();
  if (!o.window) return;
  if (o.log.failed++ == 0) o.log.first = name;
}

inline void note_write_failed() {
  if (observer().window) ++observer().log.writes_failed;
}

// The malloc hook: an allocation of the library inside a counted window.
inline void on_malloc(const volatile void*, std::size_t) {
  Observer& o = observer();
  if (!o.count_allocs || o.depth > 0) return;
  if (o.log.allocations++ == 0) {
    std::fprintf(stderr, "kinrx-fuzz: the library allocates during a request, here:\n");
    __sanitizer_print_stack_trace();
    std::fflush(stderr);
  }
}
inline void on_free(const volatile void*) {}

// ---- the fault plan -------------------------------------------------------------

// The services the plan can make fail (their fault names in the reference
// host).
constexpr const char* kServices[] = {
    "QVM_THERMO",  "G_QVM_THERMO", "QVM_GETPHASE", "QVM_COMPABBR", "QVM_EUCDEF",  "QVM_EUCINDEX",
    "QVM_EUCCONV", "QVS_FPFNDC",   "KRXIO_WRITE",  "QVM_FLASH",    "QVM_FLASHAS", "QVM_FLASHINI",
    "QVM_FLASHJAC",
};
constexpr int kNumServices = static_cast<int>(sizeof kServices / sizeof kServices[0]);

struct Fault {
  int phase;      // Phase
  int service;    // index into kServices
  fint skip;      // calls that pass first
  fint count;     // calls that then fail (255: every later call)
};

// The phases of a run, in the host's order.
enum Phase : int { kReq1, kStructure, kStartB, kStartI, kReq2, kReq7, kReq5, kNumPhases };
constexpr const char* kPhaseNames[kNumPhases] = {"request 1",     "the structure export", "start 'B'",
                                                 "start (recompute)", "request 2",        "request 7",
                                                 "request 5"};

struct FaultPlan {
  std::vector<Fault> faults;
  void read(In& in, int max_faults) {
    const int k = in.u8() % (max_faults + 1);
    for (int i = 0; i < k; ++i) {
      Fault f;
      f.phase = in.u8() % kNumPhases;
      f.service = in.u8() % kNumServices;
      f.skip = in.u8();
      f.count = in.u8();
      faults.push_back(f);
    }
  }
  void arm(int phase) const {
    refhost::clear_faults();
    for (const Fault& f : faults) {
      if (f.phase != phase || f.count == 0) continue;
      if (f.count == 255 && f.skip == 0)
        refhost::fail_always(kServices[f.service], true);
      else
        refhost::fail_after(kServices[f.service], f.skip, f.count);
    }
  }
};

// ---- the windows ----------------------------------------------------------------

// Units of the host's purposes (the reference host's defaults).
inline std::size_t messages_size() {
  return refhost::unit_buffer(kStd).size() + refhost::unit_buffer(kErr).size();
}

struct WindowResult {
  bool failed_service = false;  // a host service failed inside the call
  const char* service = nullptr;
  int writes_failed = 0;
  bool message = false;  // something was written on a message unit
};

// One export call: open() before it, close() after it with the error word
// it left; close() runs the checks that need no knowledge of the family.
class Window {
 public:
  Window(int phase, const FaultPlan& plan, bool count_allocs) : phase_(phase) {
    plan.arm(phase);
    msg0_ = messages_size();
    Observer& o = observer();
    o.log = ServiceLog{};
    o.depth = 0;
    o.window = true;
    o.count_allocs = count_allocs;
  }
  // quiet: the error word may be non-zero without a message (a capacity
  // code that asks the host to grow its arrays).
  WindowResult close(const Arena& arena, fint nerr, bool quiet = false) {
    Observer& o = observer();
    o.window = false;
    o.count_allocs = false;
    refhost::clear_faults();
    const char* what = kPhaseNames[phase_];
    arena.check(what);
    if (o.log.allocations > 0)
      finding("the library allocates during", std::string(what) + " (" + std::to_string(o.log.allocations) + " times)");
    if (nerr < 0) finding("negative error count after", what);
    WindowResult r;
    r.failed_service = o.log.failed > 0;
    r.service = o.log.first;
    r.writes_failed = o.log.writes_failed;
    r.message = messages_size() > msg0_;
    // KINRX_FUZZ_SHOW set: each call's error word, failures and messages.
    static const bool show = std::getenv("KINRX_FUZZ_SHOW") != nullptr;
    if (show) {
      const std::string m = refhost::unit_buffer(kStd);
      std::fprintf(stderr, "-- %s: NERR %lld, failed services %d (%s), failed writes %d\n%s", what,
                   static_cast<long long>(nerr), o.log.failed, r.service ? r.service : "-", r.writes_failed,
                   msg0_ < m.size() ? m.substr(msg0_).c_str() : "");
    }
    // An error the library counts of its own is told, unless the message
    // lines themselves could not be written (a failing host service
    // reports through the error word only).
    if (nerr > 0 && !r.message && r.writes_failed == 0 && !quiet && !r.failed_service)
      finding("errors counted without a message after", what);
    if (r.failed_service && nerr == 0)
      finding("a failing host service is not reported:", std::string(r.service) + " in " + what);
    return r;
  }

 private:
  int phase_;
  std::size_t msg0_;
};

// ---- the hostile values ---------------------------------------------------------

inline double special(std::uint8_t k) {
  static const double kSpecial[] = {0.0,       -0.0,   1.0,       -1.0,    1e-300,  4.9e-324, -1e-300,
                                    1e300,     -1e300, 1.7976931348623157e308, -1.7976931348623157e308,
                                    INFINITY,  -INFINITY, NAN,    1e-10,   1e10,    0.5,      2.0,
                                    1e5,       -1e5,   1e-5,      -1e-5,   300.0,   1e-3};
  return kSpecial[k % (sizeof kSpecial / sizeof kSpecial[0])];
}

// Edits of the variable vector: a count (at most max_edits), then 12 bytes
// each (position, operation, argument, value; 4 for the operations
// without a value).  `block_of` gives the first position and length of the
// layout block holding a position (for the block-wide edit).
template <class BlockOf>
void edit_vector(In& in, double* x, fint n, int max_edits, BlockOf block_of) {
  const int count = in.u8() % (max_edits + 1);
  if (n <= 0) return;
  for (int e = 0; e < count && in.left() >= 4; ++e) {
    const fint pos = in.u16() % n;
    const std::uint8_t op = in.u8();
    const std::uint8_t arg = in.u8();
    const double val = (op % 8) <= 3 ? in.f64() : 0.0;
    double& v = x[pos];
    switch (op % 8) {
      case 0: v = val; break;
      case 1: v = v * val; break;
      case 2: v = v + val; break;
      case 3: v = val * static_cast<double>(arg); break;
      case 4: v = special(arg); break;
      case 5: v = -v; break;
      case 6: {
        fint first = 0, len = 0;
        block_of(pos, first, len);
        for (fint k = first; k < first + len && k < n; ++k) x[k] = special(arg);
        break;
      }
      default: v = v * special(arg); break;
    }
  }
}

// ---- what the library does with the values (KINRX_FUZZ_STATS) ------------------

struct Stats {
  fint runs = 0, setup_stopped = 0;
  fint req[3] = {};          // requests 2, 7, 5 made
  fint refused[3] = {};      // of them with NERR != 0
  fint finite_in_nonfinite_out[2] = {};  // requests 2, 7: all inputs finite, some output not
  fint nonfinite_in[2] = {}, nonfinite_in_refused[2] = {}, nonfinite_in_nonfinite_out[2] = {};
  std::map<std::string, fint> messages;  // first text line of each box, counted
};

inline Stats* stats() {
  static Stats* s = [] {
    if (std::getenv("KINRX_FUZZ_STATS") == nullptr) return static_cast<Stats*>(nullptr);
    static Stats st;
    std::atexit([] {
      Stats& t = st;
      std::fprintf(stderr, "kinrx-fuzz stats: %lld runs, %lld stopped before the requests\n",
                   static_cast<long long>(t.runs), static_cast<long long>(t.setup_stopped));
      const char* rq[3] = {"request 2", "request 7", "request 5"};
      for (int k = 0; k < 3; ++k)
        std::fprintf(stderr, "  %s: %lld made, %lld with NERR != 0\n", rq[k], static_cast<long long>(t.req[k]),
                     static_cast<long long>(t.refused[k]));
      for (int k = 0; k < 2; ++k)
        std::fprintf(stderr,
                     "  %s: finite vector -> non-finite output %lld; non-finite vector %lld (refused %lld, "
                     "non-finite output %lld)\n",
                     rq[k], static_cast<long long>(t.finite_in_nonfinite_out[k]),
                     static_cast<long long>(t.nonfinite_in[k]), static_cast<long long>(t.nonfinite_in_refused[k]),
                     static_cast<long long>(t.nonfinite_in_nonfinite_out[k]));
      for (const auto& [m, c] : t.messages) std::fprintf(stderr, "  %8lld  %s\n", static_cast<long long>(c), m.c_str());
    });
    return &st;
  }();
  return s;
}

// The first text line of every box on the message units since `from`.
inline void count_messages(std::size_t from) {
  Stats* s = stats();
  if (s == nullptr) return;
  const std::string all = refhost::unit_buffer(kStd);
  std::size_t p = from < all.size() ? from : all.size();
  while ((p = all.find("+-", p)) != std::string::npos) {
    const std::size_t e = all.find('\n', p);
    if (e == std::string::npos) break;
    std::size_t b = e + 1;
    while (b < all.size() && all[b] == '\n') ++b;  // an empty line after the header
    const std::size_t le = all.find('\n', b);
    std::string line = all.substr(b, le == std::string::npos ? std::string::npos : le - b);
    while (!line.empty() && line.front() == ' ') line.erase(line.begin());
    if (line.rfind("+-", 0) != 0 && !line.empty()) ++s->messages[line];
    p = le == std::string::npos ? all.size() : le;
  }
}

inline bool all_finite(const double* v, fint n) {
  for (fint k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

// ---- state --------------------------------------------------------------------

// The library's persistent state as the configuration passes of start-up
// leave it, and the reference host's, before every run.
inline void reset_state(fint max_group) {
  kinrx::kin_state_reset();
  kinrx::FRAME = kinrx::FrameState{};
  kinrx::TUBE = kinrx::TubeState{};
  kinrx::bfb::BFB = kinrx::bfb::BfbState{};
  kinrx::EPSPOW = 1.0e-4;
  refhost::clear_faults();
  refhost::unit_reset_all();
  refhost::unit_attach_buffer(kStd);
  refhost::unit_attach_buffer(kErr);
  refhost::unit_attach_buffer(kRpt);
  refhost::reset_dispatcher();
  refhost::reset_page_counts();
  refhost::reset_pause_count();
  refhost::set_pause_wait(false);
  refhost::clear_gthermo_calls();
  if (max_group > 0)
    refhost::set_max_group(max_group);
  else
    refhost::reset_max_group();
}

// Installs the allocation hook once.
inline void install_hooks() {
  static const bool done = [] {
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    return true;
  }();
  (void)done;
}

// ---- the seed configurations -----------------------------------------------------

// One configuration of a family's seed set, read once at start-up.
struct Seed {
  std::string name;
  std::unique_ptr<refhost::KinCfgHost> host;
  refhost::BlockRun run;  // counts, component table, user lists (bind_config, user_lists)
};

// Reads every configuration file of fuzz/seeds/<family>/ (sorted by name)
// through a configuration pass, in that order, the set's mechanism files
// (.mch) beside each.  A configuration the pass
// counts errors in is a fault of the seed set.
inline std::vector<Seed> load_seeds(const char* family) {
  namespace fs = std::filesystem;
  std::vector<fs::path> cfgs;
  const fs::path dir = fs::path(KINRX_FUZZ_DIR) / "seeds" / family;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".cfg") cfgs.push_back(e.path());
  std::sort(cfgs.begin(), cfgs.end());
  if (cfgs.empty()) finding("no seed configurations in", dir.string());
  std::vector<Seed> seeds;
  Scratch& s = scratch();
  refhost::set_unit_set("SI");
  for (const fs::path& p : cfgs) {
    s.clear();
    auto slurp = [](const fs::path& f) {
      std::ifstream in(f, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    s.write(std::string(kCfgName) + ".cfg", slurp(p));
    // The mechanism files of the set lie beside every configuration.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".mch") s.write(e.path().filename().string(), slurp(e.path()));
    kinrx::reader() = pristine_reader();
    refhost::unit_reset_all();
    refhost::clear_faults();
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    refhost::unit_attach_buffer(kRpt);
    Seed seed;
    seed.name = p.filename().string();
    seed.host = std::make_unique<refhost::KinCfgHost>(kinrx::MAX_SPLINES, 0);
    const std::string d = s.dir();
    seed.host->set_dir(d, d.size() + 8);
    seed.host->set_name(kCfgName);
    seed.host->keep_slots = true;
    seed.host->call(1, kStd, kErr);
    if (seed.host->nerr() != 0)
      finding("seed configuration with errors:", seed.name + "\n" + refhost::unit_buffer(kStd));
    if (std::getenv("KINRX_FUZZ_SHOW_SEEDS") != nullptr)
      std::fprintf(stderr, "-- seed %s: %lld components, feed flow %g\n%s", seed.name.c_str(),
                   static_cast<long long>(seed.host->v().SLOTDIMS(1, 1)), seed.host->v().FEEDSPEC(1),
                   refhost::unit_buffer(kStd).c_str());
    seed.run.cfg = seed.host.get();
    seed.run.lustd = kStd;
    seed.run.luerr = kErr;
    refhost::bind_config(seed.run);
    if (!refhost::user_lists(seed.run)) finding("seed configuration whose user lists are refused:", seed.name);
    seeds.push_back(std::move(seed));
  }
  refhost::unit_reset_all();
  return seeds;
}

}  // namespace kinrx_fuzz::eval

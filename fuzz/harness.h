// One configuration pass per fuzz input, in-process, with the reference
// host.  Every input runs against a fresh set of host arrays with guard
// words around each of them; a damaged guard is a finding.  The message
// units write into buffers that are dropped after each run, and the files
// of a run live in one scratch directory that every run of the process
// reuses.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/reader.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/files.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"

// (This header is included by exactly one source of each target.)
// The component data file is read once per process: the targets link with
// --wrap=QVM_VRNINIT, so the pass's call of the property library's
// initialisation lands here and loads the table only while it is empty.
extern "C" void __real_QVM_VRNINIT(std::int64_t* ierr);
extern "C" void __wrap_QVM_VRNINIT(std::int64_t* ierr) {
  if (refhost::component_count() > 0) return;
  __real_QVM_VRNINIT(ierr);
}

namespace kinrx_fuzz {

// Unit numbers of the host's purposes (the reference host's defaults):
// the message units and the report unit take their output into buffers.
constexpr std::int64_t kStd = 6;
constexpr std::int64_t kErr = 7;
constexpr std::int64_t kRpt = 8;
// Guard words on each side of every host array.
constexpr std::size_t kGuardWords = 8;
// The configuration name of every run.
constexpr std::string_view kCfgName = "FZ";

// Packed data sets (the input form of the data-set target, see
// fuzz_ksd.cpp): FFFFFFFE, N, P, P bytes, an 8-byte word W where a record's
// length word would stand gives one framed record of N bytes, the P bytes
// then W repeated; the rest is copied unchanged.
constexpr std::uint32_t kPacked = 0xFFFFFFFEu;
// Largest record a packed form may ask for (the largest whole array is
// 90000 words).
constexpr std::uint32_t kMaxPacked = 4u << 20;

__attribute__((no_sanitize("coverage"))) inline std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void put32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The expansion is the harness's, not the reader's: no coverage feedback.
__attribute__((no_sanitize("coverage"))) inline std::vector<std::uint8_t> expand_packed(const std::uint8_t* d, std::size_t n) {
  std::vector<std::uint8_t> out;
  out.reserve(n + (1u << 20));
  std::size_t p = 0;
  while (p + 4 <= n) {
    const std::uint32_t len = le32(d + p);
    if (len == kPacked && p + 12 <= n) {
      const std::uint32_t total = le32(d + p + 4);
      const std::uint32_t given = le32(d + p + 8);
      if (total <= kMaxPacked && given <= n - p - 12 && n - p - 12 - given >= 8) {
        const std::uint8_t* body = d + p + 12;
        const std::uint8_t* word = body + given;
        const std::size_t at = out.size();
        out.resize(at + 8 + total);
        std::uint8_t* o = out.data() + at;
        put32(o, total);
        const std::uint32_t head = given < total ? given : total;
        std::memcpy(o + 4, body, head);
        // The fill starts right after the given bytes, so at the word's start.
        for (std::uint32_t i = head; i < total; i += 8) std::memcpy(o + 4 + i, word, total - i < 8 ? total - i : 8);
        put32(o + 4 + total, total);
        p += 12 + static_cast<std::size_t>(given) + 8;
        continue;
      }
    }
    if (len > n - p - 4 || n - p - 4 - len < 4) break;  // framing ends here
    out.insert(out.end(), d + p, d + p + 4 + len + 4);
    p += 4 + static_cast<std::size_t>(len) + 4;
  }
  out.insert(out.end(), d + p, d + n);
  return out;
}


[[noreturn]] inline void finding(const char* what, const std::string& detail);

class Scratch {
 public:
  Scratch() {
    const char* base = std::getenv("KINRX_FUZZ_SCRATCH");
    std::filesystem::path root = base != nullptr ? base : (std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp");
    dir_ = root / ("kinrx-fuzz-" + std::to_string(::getpid()));
    // A process that ended on a finding or a time limit leaves its
    // directory behind: those of processes that are gone are removed.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root, ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("kinrx-fuzz-", 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + 11, nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
    }
    std::filesystem::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Empties the directory: no file of an earlier run is seen by the next,
  // but for the kept files (see keep()), which are written again only when
  // a run changed or removed them.
  // Files named in `rewritten` are left for the caller to write over.
  void clear(std::initializer_list<std::string_view> rewritten = {}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
      const std::string name = e.path().filename().string();
      bool kept = false;
      for (const Kept& k : kept_) kept = kept || k.name == name;
      for (std::string_view r : rewritten) kept = kept || r == name;
      if (!kept) std::filesystem::remove_all(e.path(), ec);
    }
    for (Kept& k : kept_) {
      struct stat st {};
      const std::string path = (dir_ / k.name).string();
      if (::stat(path.c_str(), &st) == 0 && same(st, k.st)) continue;
      write(k.name, k.data.data(), k.data.size());
      ::stat(path.c_str(), &k.st);
    }
  }
  // A file that lies in the directory for every run.
  void keep(std::string name, std::vector<std::uint8_t> data) {
    kept_.push_back({std::move(name), std::move(data), {}});
  }
  // Writes over the file in place (its pages are reused, which for the
  // large data sets is much cheaper than a new file) and cuts it to n.
  void write(const std::string& file, const void* data, std::size_t n) const {
    const std::string path = (dir_ / file).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) finding("cannot write scratch file", path);
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t k = ::pwrite(fd, p + done, n - done, static_cast<off_t>(done));
      if (k <= 0) finding("cannot write scratch file", path);
      done += static_cast<std::size_t>(k);
    }
    if (::ftruncate(fd, static_cast<off_t>(n)) != 0) finding("cannot cut scratch file", path);
    ::close(fd);
  }
  void write(const std::string& file, std::string_view text) const { write(file, text.data(), text.size()); }
  std::string dir() const { return dir_.string() + "/"; }

 private:
  struct Kept {
    std::string name;
    std::vector<std::uint8_t> data;
    struct stat st;
  };
  static bool same(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
  }
  std::filesystem::path dir_;
  std::vector<Kept> kept_;
};

inline Scratch& scratch() {
  static Scratch s;
  return s;
}

// The reader's state as it is before the first pass of a process.  Every
// run starts from it, so an input found failing fails again on its own.
inline const kinrx::Reader& pristine_reader() {
  static const kinrx::Reader r = kinrx::reader();
  return r;
}

// Byte extent of host argument k (0-based), as the host allocates it.
inline std::size_t arg_bytes(int k, std::int64_t maxspl, const refhost::KinCfgHost& h) {
  const auto& s = kinrx::kKinCfgArgSpecs[k];
  if (k == 4) return static_cast<std::size_t>(s.count) * h.mechnam_len;
  const std::size_t count = static_cast<std::size_t>(s.spline ? maxspl + 1 : s.count);
  return count * s.elem;
}

// One set of host arrays per process, brought back before every run to
// what a newly made host holds (numbers 0, characters blank, MAXSPL and
// the names set), which costs much less than making it anew.
inline refhost::KinCfgHost& fresh_host() {
  static std::unique_ptr<refhost::KinCfgHost> host;
  constexpr std::int64_t maxspl = kinrx::MAX_SPLINES;
  if (!host) {
    host = std::make_unique<refhost::KinCfgHost>(maxspl, kGuardWords);
    const std::string dir = scratch().dir();
    host->set_dir(dir, dir.size() + 8);
    host->set_name(kCfgName);
    return *host;
  }
  for (int k = 2; k < kinrx::KINCFG_NARGS; ++k) {
    if (k == 96) continue;  // MAXSPL
    const auto& s = kinrx::kKinCfgArgSpecs[k];
    std::size_t n = arg_bytes(k, maxspl, *host);
    if (k == 2) n = host->title_len;
    if (k == 3) n = host->rcfgname_len;
    std::memset(host->arg(k + 1), s.kind == 'C' ? ' ' : 0, n);
  }
  return *host;
}

inline void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "kinrx-fuzz: %s %s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

// Runs one pass over the files the scratch directory holds now, into
// mechanism slot 1, and checks the guard words of every host array.
inline void run_pass() {
  const kinrx::Reader& fresh = pristine_reader();
  kinrx::reader() = fresh;
  refhost::unit_reset_all();
  refhost::clear_faults();
  refhost::reset_pause_count();
  refhost::set_pause_wait(false);
  refhost::unit_attach_buffer(kStd);
  refhost::unit_attach_buffer(kErr);
  refhost::unit_attach_buffer(kRpt);

  refhost::KinCfgHost* host = &fresh_host();
  host->call(1, kStd, kErr);

  std::string which;
  if (!host->guards_intact(&which)) finding("guard words damaged around argument", which);
  if (host->nerr() < 0) finding("negative error count", std::to_string(host->nerr()));
  // Every error counted is told: a pass that counts errors leaves some
  // message on the message units.
  if (host->nerr() > 0 && refhost::unit_buffer(kStd).empty() && refhost::unit_buffer(kErr).empty())
    finding("errors counted without a message:", std::to_string(host->nerr()));
  // KINRX_FUZZ_SHOW set: the messages of the pass and its error count on
  // standard error (for working on seeds).
  static const bool show = std::getenv("KINRX_FUZZ_SHOW") != nullptr;
  if (show) {
    std::fprintf(stderr, "%s\n-- second unit:\n%s\n-- NERR %lld, end of read %d\n", refhost::unit_buffer(kStd).c_str(),
                 refhost::unit_buffer(kErr).c_str(),
                 static_cast<long long>(host->nerr()), kinrx::reader().end_of_read ? 1 : 0);
  }
  // Messages and files of this run are dropped before the next.
  refhost::unit_reset_all();
}

}  // namespace kinrx_fuzz

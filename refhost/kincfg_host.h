// Host-side storage for one configuration pass: every array QVX_KINCFG
// takes, allocated from the argument table and the build limits, with the
// call that hands them over.  Used by the kinrx command, tests and fuzzers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/kincfg_args.h"

namespace refhost {

class KinCfgHost {
 public:
  // maxspl: the spline capacity handed in argument 97.  guard: words of
  // guard bytes placed around every array (checked by guards_intact()).
  explicit KinCfgHost(std::int64_t maxspl = kinrx::MAX_SPLINES, std::size_t guard_words = 0);

  // Character arguments 1 to 4 with their lengths, and the element length
  // of MECHNAM (argument 5).
  void set_dir(std::string_view dir, std::size_t len = 80);
  void set_name(std::string_view name, std::size_t len = 32);
  std::size_t title_len = 80, rcfgname_len = 32, mechnam_len = 32;

  // Keep the loaded mechanism in its slot, as a host does: with this on, a
  // pass into slot m (1..MAX_MECH) is handed column m of SLOTDIMS and
  // SLOTCID as its KDIMS and KCOMPID, so what the pass loads is what the
  // host keeps for the slot.  Off by default (tests fill the slots
  // themselves).
  bool keep_slots = false;

  // Runs QVX_KINCFG with the message units lustd and luerr (arguments 136,
  // 137) and mechanism slot imech (argument 6).
  void call(std::int64_t imech, std::int64_t lustd, std::int64_t luerr);

  // Address of argument k (1-based) and views over the arrays.
  void* arg(int k) { return ptr_[k - 1]; }
  kinrx::KinCfg& v() { return views_; }
  std::int64_t nerr() const { return *views_.NERR; }

  // Fill every array but the names, the slot, MAXSPL and the message units
  // with a byte pattern (to see what a pass writes).
  void fill(unsigned char byte);
  // True when no guard byte around any array was changed; names the first
  // damaged argument in `which`.
  bool guards_intact(std::string* which = nullptr) const;

 private:
  void rebind();
  std::vector<std::vector<unsigned char>> store_;
  void* ptr_[kinrx::KINCFG_NARGS] = {};
  std::size_t bytes_[kinrx::KINCFG_NARGS] = {};
  std::size_t guard_ = 0;
  std::size_t lens_[5] = {80, 32, 80, 32, 32};
  kinrx::KinCfg views_;
};

// Calls QVX_KINCFG with the 142 addresses p and the five lengths l.
void call_kincfg(void* const* p, const std::size_t* l);

}  // namespace refhost

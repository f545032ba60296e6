// The input is the configuration file itself.  Beside it lie a mechanism
// file (fzm.mch) and a data set (FZK.ksd) that the input may name, so that
// a configuration's own statements also meet a loaded mechanism: seeds
// with "MECHANISM MODEL = fzm" or "SYSTEM DATA SET = FZK" reach the
// end-of-read processing with it.
#include <fstream>
#include <iterator>

#include "harness.h"

#ifndef KINRX_FUZZ_DIR
#define KINRX_FUZZ_DIR "fuzz"
#endif

namespace {

std::vector<std::uint8_t> slurp(const char* name) {
  std::ifstream f(std::string(KINRX_FUZZ_DIR) + "/companions/" + name, std::ios::binary);
  if (!f) kinrx_fuzz::finding("missing companion file", name);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

void keep_companions(kinrx_fuzz::Scratch& s) {
  s.keep("fzm.mch", slurp("fzm.mch"));
  const std::vector<std::uint8_t> packed = slurp("FZK.ksdp");
  s.keep("FZK.ksd", kinrx_fuzz::expand_packed(packed.data(), packed.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& s = kinrx_fuzz::scratch();
  static const bool kept = (keep_companions(s), true);
  (void)kept;
  s.clear();
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", data, size);
  kinrx_fuzz::run_pass();
  return 0;
}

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

struct Companions {
  std::vector<std::uint8_t> mch = slurp("fzm.mch");
  std::vector<std::uint8_t> ksd;
  Companions() {
    const std::vector<std::uint8_t> packed = slurp("FZK.ksdp");
    ksd = kinrx_fuzz::expand_packed(packed.data(), packed.size());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Companions c;
  auto& s = kinrx_fuzz::scratch();
  s.clear();
  s.write("fzm.mch", c.mch.data(), c.mch.size());
  s.write("FZK.ksd", c.ksd.data(), c.ksd.size());
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", data, size);
  kinrx_fuzz::run_pass();
  return 0;
}

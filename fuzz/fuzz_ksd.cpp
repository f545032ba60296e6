// The input is a kinetic system data set, loaded by the system data set
// statement of a small fixed configuration; a set loaded without errors
// goes on through the end-of-read processing with the summary asked for.
#include "harness.h"

namespace {
constexpr std::string_view kCfg =
    "SYSTEM DATA SET = FZK\n"
    "MECHANISM SUMMARY = YES\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& s = kinrx_fuzz::scratch();
  s.clear();
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", kCfg);
  s.write("FZK.ksd", data, size);
  kinrx_fuzz::run_pass();
  return 0;
}

// The input is a mechanism data file, read through the mechanism model
// statement of a small fixed configuration that also asks for the
// mechanism summary (with the species tables of the highest check level)
// and the data set, so that a file read without errors goes on through the
// whole end-of-read processing.
#include "harness.h"

namespace {
constexpr std::string_view kCfg =
    "REACTION CHECK LEVEL = 10\n"
    "MECHANISM MODEL = fzm\n"
    "MECHANISM SUMMARY = YES\n"
    "CREATE BINARY SYSTEM = YES\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& s = kinrx_fuzz::scratch();
  s.clear();
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", kCfg);
  s.write("fzm.mch", data, size);
  kinrx_fuzz::run_pass();
  return 0;
}

// The input is the configuration file itself.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& s = kinrx_fuzz::scratch();
  s.clear();
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", data, size);
  kinrx_fuzz::run_pass();
  return 0;
}

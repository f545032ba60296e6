// The input is a kinetic system data set, loaded by the system data set
// statement of a small fixed configuration; a set loaded without errors
// goes on through the end-of-read processing with the summary asked for.
//
// A data set carries several arrays whole (the activity lists alone are
// some 700 kB), which leaves a fuzzer little to change that matters.  The
// input is therefore the file's records with one abbreviation: where a
// record's length word would stand, the word FFFFFFFE starts a packed
// record
//     FFFFFFFE, N (4 bytes), P (4 bytes), P bytes, W (8 bytes)
// written to the file as one framed record of N bytes: the P bytes given,
// then the 8-byte word W repeated (and cut) to fill the N.  Everything
// else is copied unchanged, so every file is still an input; once the
// framing stops making sense the rest of the input is copied as it is.
// fuzz/ksd_pack.py turns data sets into this form.
#include <vector>

#include "harness.h"

namespace {

constexpr std::string_view kCfg =
    "SYSTEM DATA SET = FZK\n"
    "MECHANISM SUMMARY = YES\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& s = kinrx_fuzz::scratch();
  s.clear({"FZ.cfg", "FZK.ksd"});
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", kCfg);
  const std::vector<std::uint8_t> file = kinrx_fuzz::expand_packed(data, size);
  s.write("FZK.ksd", file.data(), file.size());
  kinrx_fuzz::run_pass();
  return 0;
}

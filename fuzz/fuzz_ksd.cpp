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
#include <cstring>
#include <vector>

#include "harness.h"

namespace {

constexpr std::string_view kCfg =
    "SYSTEM DATA SET = FZK\n"
    "MECHANISM SUMMARY = YES\n";
constexpr std::uint32_t kPacked = 0xFFFFFFFEu;
// Largest record a packed form may ask for (the largest whole array is
// 90000 words).
constexpr std::uint32_t kMaxPacked = 4u << 20;

__attribute__((no_sanitize("coverage"))) std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void put32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The expansion is the harness's, not the reader's: no coverage feedback.
__attribute__((no_sanitize("coverage"))) std::vector<std::uint8_t> expand(const std::uint8_t* d, std::size_t n) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& s = kinrx_fuzz::scratch();
  s.clear();
  s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", kCfg);
  const std::vector<std::uint8_t> file = expand(data, size);
  s.write("FZK.ksd", file.data(), file.size());
  kinrx_fuzz::run_pass();
  return 0;
}

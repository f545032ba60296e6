// Statement reader and reaction tokenizer throughput: a generated 1 MB
// statement file read with QVM_KEYWORD, and a 1 MB reaction block read
// with QVM_PARSEEQ.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "refhost/unittab.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBytes = 1u << 20;
constexpr hint kUnit = 41;

// The process id keeps concurrent runs apart. The temporary stream closes at the end of its
// statement, so the file is complete before its path is returned.
fs::path write_file(const std::string& name, const std::string& content) {
  const fs::path dir = fs::temp_directory_path() / ("kinrx-stmt-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path p = dir / name;
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

std::string statement_file() {
  const char* lines[] = {
      "FLOW RATE (kmol/h) = 25.0      ! feed\n",
      "REACTOR CLASS = PFR\n",
      "\n",
      "SPLINE POINT LOCATION (2) = 0.1\n",
      "! a comment line\n",
      "COMPONENTS = H2, N2, NH3\n",
  };
  std::string s;
  // The modulus must equal the number of entries in lines. Only whole lines are added, so the last
  // one may carry s past kBytes.
  for (std::size_t i = 0; s.size() < kBytes; ++i) s += lines[i % 6];
  return s;
}

std::string reaction_block() {
  const char* lines[] = {
      "R1 : CH4 + 2*O2 => CO2 + 2*H2O : TEMP\n",
      "C3H8 + H2O <=> CO + H2 : STMR\n",
      "X => (A + B) + C &\n",
      "   + D : EXTG   ! continued\n",
  };
  std::string s;
  // The third line continues on the fourth, so the text must not stop between them. One cycle is
  // 115 bytes: 9118 cycles give 1048570, six short of kBytes, and one more R1 line ends the loop
  // at 1048608. Recheck this when changing a line or kBytes.
  for (std::size_t i = 0; s.size() < kBytes; ++i) s += lines[i % 4];
  return s + "END\n";
}

void BM_Keyword(benchmark::State& state) {
  const std::string content = statement_file();
  const fs::path p = write_file("bench.cfg", content);
  refhost::unit_attach_buffer(refhost::unit_for_purpose("ERR"));
  // Five slots of 4 characters; nw and the trailing arguments 4 and 80 of the call repeat these
  // sizes and must change with them.
  char words[5][4], text[80];
  hint eof = 0, a, b, c, d, h1, h2, len, line = 0, nerr = 0;
  const hint nw = 5;
  for (auto _ : state) {
    refhost::unit_open(kUnit, p.string(), refhost::OpenMode::ReadOld, false);
    line = 0;
    hint n = 0;
    do {
      QVM_KEYWORD(&kUnit, &nw, &words[0][0], &eof, text, &a, &b, &c, &d, &h1, &h2, &len, &line, &nerr, 4, 80);
      ++n;
    } while ((eof & 1) == 0);
    refhost::unit_close(kUnit);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
  // Deletes the whole directory of this process; the next write_file creates it again.
  fs::remove_all(p.parent_path());
}
BENCHMARK(BM_Keyword)->Unit(benchmark::kMillisecond);

void BM_ParseEq(benchmark::State& state) {
  const std::string content = reaction_block();
  const fs::path p = write_file("bench.mch", content);
  refhost::unit_attach_buffer(refhost::unit_for_purpose("ERR"));
  // Each operator takes 4 characters, padded with blanks, and oplens gives the part in use: the
  // fifth, <=>, has length 3.
  static const char ops[] = "+   ,   *   =>  <=> :   (   )   ";
  const hint oplens[8] = {1, 1, 1, 2, 3, 1, 1, 1};
  const hint nops = 8;
  std::vector<char> tokens(static_cast<std::size_t>(KRX_MAX_TOKENS) * 40);
  std::vector<hint> codes(static_cast<std::size_t>(KRX_MAX_TOKENS));
  for (auto _ : state) {
    refhost::unit_open(kUnit, p.string(), refhost::OpenMode::ReadOld, false);
    hint line = 0, count = 0, n = 0;
    do {
      QVM_PARSEEQ(&kUnit, &line, &nops, ops, oplens, codes.data(), tokens.data(), &count, 4, 40);
      ++n;
    } while (count > 0 && codes[0] != 0);
    refhost::unit_close(kUnit);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
  fs::remove_all(p.parent_path());
}
BENCHMARK(BM_ParseEq)->Unit(benchmark::kMillisecond);

}  // namespace

// Whole configuration passes: a generated configuration with every
// component of the reference host's data file, a reaction mechanism block
// of n balanced reactions and their kinetic parameter rows, read by
// QVX_KINCFG through the end-of-read processing and the reaction-set
// checks.  Beside it, the time to read the same file line by line through
// the host's I/O, the floor of any pass over it.  Run at 100, 300 and 900
// reactions: the time per reaction should grow no faster than log n.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/hostio.h"
#include "refhost/components.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kStd = 51;
constexpr std::int64_t kErr = 52;
constexpr hint kLineUnit = 53;

fs::path bench_dir() {
  static const fs::path dir = fs::temp_directory_path() / ("kinrx-cfg-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> data_file_components() {
  std::ifstream in(refhost::data_dir() + "/components.tsv");
  std::vector<std::string> names;
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line))
    if (!line.empty()) names.push_back(line.substr(0, line.find('\t')));
  return names;
}

struct Reaction {
  const char* text;
  bool reversible;
};

// Balanced reactions among the data file's components.
const Reaction kReactions[] = {
    {"C2H4 + H2 => C2H6", false},           {"C3H6 + H2 => C3H8", false},
    {"C4H8 + H2 => NC4H10", false},         {"C2H2 + H2 => C2H4", false},
    {"CO + 3*H2 => CH4 + H2O", false},      {"CO + H2O <=> CO2 + H2", true},
    {"CH4 + 2*O2 => CO2 + 2*H2O", false},   {"C2H6 + H => C2H5 + H2", false},
    {"2*CH3 => C2H6", false},               {"C8H10 <=> C8H8 + H2", true},
    {"CH3OH <=> CH2O + H2", true},          {"C2H5OH => C2H4 + H2O", false},
    {"H2 + OH => H2O + H", false},          {"C3H8 => C2H4 + CH4", false},
    {"2*NH3 => N2 + 3*H2", false},          {"2*H2S + 3*O2 => 2*SO2 + 2*H2O", false},
};
constexpr int kNumReactions = sizeof kReactions / sizeof kReactions[0];

// The configuration of n reactions; returns its file's path.
fs::path write_config(int n) {
  std::ostringstream s;
  const std::vector<std::string> comps = data_file_components();
  s << "! " << comps.size() << " components, " << n << " reactions\n";
  std::string line = "REACTION COMPONENTS = ";
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const std::string item = comps[i] + (i + 1 < comps.size() ? ", " : "");
    if (line.size() + item.size() > 76) {
      s << line << "\n";
      line = "   ";
    }
    line += item;
  }
  s << line << "\n";
  s << "MECHANISM SUMMARY = NO\n";
  s << "REACTION MECHANISM\n";
  int nrev = 0;
  for (int i = 1; i <= n; ++i) {
    const Reaction& r = kReactions[(i - 1) % kNumReactions];
    char name[16];
    std::snprintf(name, sizeof name, "R%04d", i);
    s << name << " : " << r.text << "\n";
    if (r.reversible) ++nrev;
  }
  s << "END\n";
  s << "KINETIC PARAMETER DATA\n  Rxn       ln A        E/R\n";
  for (int i = 1; i <= n; ++i) s << " " << i << "  " << 10.0 + 0.01 * i << "  " << 8000.0 + i << "\n";
  if (nrev > 0) {
    s << "  Equilibrium constant coefficients\n  Rxn  Rev    A    B    C    D\n";
    for (int j = 1; j <= nrev; ++j) s << " " << j << " " << j << "  2.0  1000.0  0.0  0.0\n";
    s << "  Rev  Multiplier\n";
    for (int j = 1; j <= nrev; ++j) s << " " << j << "  100.0\n";
  }
  s << "  end of parameters\n";
  const fs::path p = bench_dir() / ("B" + std::to_string(n) + ".cfg");
  std::ofstream(p, std::ios::binary) << s.str();
  return p;
}

void BM_ConfigurationPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path file = write_config(n);
  refhost::KinCfgHost host;
  host.set_dir(bench_dir().string() + "/", 200);
  host.set_name(file.stem().string());
  for (auto _ : state) {
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    host.call(1, kStd, kErr);
    // Every reaction is filed and balanced: the pass writes no message.
    const std::string out = refhost::unit_buffer(kStd);
    if (host.nerr() != 0 || *host.v().NRXN != n || !out.empty()) {
      state.SkipWithError(("pass failed: " + out.substr(0, 2000)).c_str());
      break;
    }
  }
  state.counters["reactions"] = n;
  state.counters["us_per_reaction"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConfigurationPass)->Arg(100)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);

// The same file read line by line through the host's I/O.
void BM_ReadLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path file = write_config(n);
  for (auto _ : state) {
    refhost::unit_open(kLineUnit, file.string(), refhost::OpenMode::ReadOld, false);
    const hint zero = 0;
    hint lines = 0, ierr = 0, total = 0;
    double dummy = 0.0;
    for (;;) {
      KRXIO_READD(&kLineUnit, &zero, &dummy, &lines, &ierr);
      if (ierr != 0) break;
      total += lines;
    }
    refhost::unit_close(kLineUnit);
    benchmark::DoNotOptimize(total);
  }
  state.counters["reactions"] = n;
}
BENCHMARK(BM_ReadLines)->Arg(100)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);

}  // namespace

// Requests 2 (residuals) and 7 (Jacobian values) of a whole tubular block
// through RXR_INTERFACE: the steam-reformer tube of the example (5
// components, 3 reactions) and a packed tube on the GRI-Mech 3.0 network of
// bench/data (53 components, 325 reactions), each on 1, 2, 5 and 10
// elements of 3 collocation points, at the start values the reference
// host prepares.  The counter per_point is the time per request divided by
// the number of points that carry point equations (NE*NCP + 1): it should
// stay flat as elements are added.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "refhost/driver.h"
#include "refhost/driver_tube.h"
#include "refhost/kincfg_host.h"
#include "support/cfgpass.h"

namespace {

constexpr std::int64_t kNcp = 3;

struct Block {
  std::unique_ptr<kinrx_test::CfgPass> pass;
  refhost::BlockRun run;
  refhost::TubeFamily fam;
  bool ok = false;
};

// The block of a configuration on ne equal elements of kNcp points.
Block& block(const std::string& name, std::int64_t ne) {
  static std::map<std::pair<std::string, std::int64_t>, std::unique_ptr<Block>> blocks;
  auto& slot = blocks[{name, ne}];
  if (slot) return *slot;
  slot = std::make_unique<Block>();
  Block& b = *slot;
  const std::string src = KINRX_SOURCE_DIR;
  b.pass = std::make_unique<kinrx_test::CfgPass>(name);
  b.pass->load(name == "reformer" ? src + "/examples/steam-reformer" : src + "/bench/data");
  b.pass->host().keep_slots = true;
  if (b.pass->run() != 0) return b;
  kinrx::KinCfg& v = b.pass->v();
  *v.NSPL = ne;
  for (std::int64_t k = 0; k <= ne; ++k) v.SPLLOC(k) = static_cast<double>(k) / static_cast<double>(ne);
  for (std::int64_t k = 0; k < ne; ++k) v.SPLORD(k) = kNcp;
  b.run.cfg = &b.pass->host();
  b.run.lustd = kinrx_test::kStd;
  b.run.luerr = kinrx_test::kErr;
  refhost::bind_config(b.run);
  refhost::call_interface(b.run, 1);
  if (!b.fam.layout(b.run) || !b.fam.structure(b.run) || !b.fam.start(b.run)) return b;
  b.run.f.assign(static_cast<std::size_t>(b.run.neq), 0.0);
  b.run.jacv.assign(static_cast<std::size_t>(b.run.nnz), 0.0);
  b.ok = true;
  return b;
}

void request(benchmark::State& st, const std::string& name, std::int64_t req) {
  const std::int64_t ne = st.range(0);
  Block& b = block(name, ne);
  if (!b.ok) {
    st.SkipWithError("the block could not be prepared");
    return;
  }
  for (auto _ : st) {
    refhost::call_interface(b.run, req);
    benchmark::DoNotOptimize(req == 2 ? b.run.f.data() : b.run.jacv.data());
  }
  st.counters["per_point"] =
      benchmark::Counter(static_cast<double>(ne * kNcp + 1), benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
  st.counters["nnz"] = static_cast<double>(b.run.nnz);
}

void BM_ReformerResiduals(benchmark::State& st) { request(st, "reformer", 2); }
void BM_ReformerJacobian(benchmark::State& st) { request(st, "reformer", 7); }
void BM_Gri30Residuals(benchmark::State& st) { request(st, "GRI30", 2); }
void BM_Gri30Jacobian(benchmark::State& st) { request(st, "GRI30", 7); }

}  // namespace

BENCHMARK(BM_ReformerResiduals)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReformerJacobian)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gri30Residuals)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gri30Jacobian)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

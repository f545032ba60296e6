// The kinetic rate block per call: residuals (KINRES) and Jacobian values
// (KINJAC) of one point, on the steam reformer example (3 reactions) and on
// the two published networks of bench/data (GRI-Mech 3.0, 325 reactions;
// n-dodecane, 553 reactions), at the state of their configurations.  The
// temperature changes from call to call, so every rate constant and
// equilibrium constant is computed afresh.  The counter per_rxn is the time
// per call divided by the number of reactions.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kinetics/kinblock.h"
#include "support/cfgpass.h"
#include "support/kinblock.h"

using namespace kinrx;

namespace {

// One network after its configuration pass and structure pass, with the
// gathered values at its start and the work of the value passes.
struct Net {
  std::unique_ptr<kinrx_test::CfgPass> pass;
  std::unique_ptr<kinrx_test::KinBlock> b;
  std::vector<double> x, f, jac, rw;
  std::vector<fint> iw;
  KinNet m;
  KinSideIn side;
  bool ok = false;
};

Net& network(const std::string& name) {
  static std::map<std::string, Net> nets;
  auto it = nets.find(name);
  if (it != nets.end()) return it->second;
  Net& n = nets[name];
  const std::string src = KINRX_SOURCE_DIR;
  n.pass = std::make_unique<kinrx_test::CfgPass>(name);
  n.pass->load(name == "reformer" ? src + "/examples/steam-reformer" : src + "/bench/data");
  if (n.pass->run() != 0) return n;
  n.b = std::make_unique<kinrx_test::KinBlock>(n.pass->v());
  if (n.b->structure() != 0) return n;
  n.x = n.b->start();
  n.m = n.b->net();
  n.side = n.b->side_in();
  const KinWork w = KINWORK(n.m, 'J', n.side.sgrpw);
  n.iw.assign(static_cast<size_t>(w.liwk) + 1, 0);
  n.rw.assign(static_cast<size_t>(w.lrwk) + 1, 0.0);
  n.f.assign(static_cast<size_t>(n.side.nsg), 0.0);
  n.jac.assign(static_cast<size_t>(n.b->nnz), 0.0);
  n.ok = true;
  return n;
}

template <bool Jac>
void run(benchmark::State& st, const std::string& name) {
  Net& n = network(name);
  if (!n.ok) {
    st.SkipWithError("configuration or structure pass failed");
    return;
  }
  const fint nx = static_cast<fint>(n.x.size());
  const double t0 = n.x[1];
  fint nerr = 0, k = 0;
  for (auto _ : st) {
    n.x[1] = t0 + ((++k & 1) ? 0.5 : -0.5);
    if constexpr (Jac) {
      fint nnz = n.b->nnz;
      KINJAC({n.x.data(), nx}, n.m, nnz, n.side, {n.jac.data(), nnz}, static_cast<fint>(n.iw.size()),
             {n.iw.data(), static_cast<fint>(n.iw.size())}, static_cast<fint>(n.rw.size()),
             {n.rw.data(), static_cast<fint>(n.rw.size())}, 61, 62, nerr);
      benchmark::DoNotOptimize(n.jac.data());
    } else {
      fint nres = n.side.nsg;
      KINRES({n.x.data(), nx}, n.m, n.side, nres, {n.f.data(), nres}, static_cast<fint>(n.iw.size()),
             {n.iw.data(), static_cast<fint>(n.iw.size())}, static_cast<fint>(n.rw.size()),
             {n.rw.data(), static_cast<fint>(n.rw.size())}, 61, 62, nerr);
      benchmark::DoNotOptimize(n.f.data());
    }
  }
  n.x[1] = t0;
  if (nerr != 0) st.SkipWithError("the value pass reported an error");
  const double rxns = static_cast<double>(n.m.nrxn);
  st.counters["per_rxn"] = benchmark::Counter(rxns * static_cast<double>(st.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  st.counters["rxns"] = rxns;
  st.counters["nnz"] = static_cast<double>(n.b->nnz);
  st.counters["values"] = static_cast<double>(n.side.sgrpw);
  st.counters["chain"] = static_cast<double>(n.side.nch);
  st.counters["rows"] = static_cast<double>(n.side.nsg);
}

void BM_KINRES(benchmark::State& st, const char* name) { run<false>(st, name); }
void BM_KINJAC(benchmark::State& st, const char* name) { run<true>(st, name); }

}  // namespace

BENCHMARK_CAPTURE(BM_KINRES, reformer, "reformer");
BENCHMARK_CAPTURE(BM_KINJAC, reformer, "reformer");
BENCHMARK_CAPTURE(BM_KINRES, GRI30, "GRI30");
BENCHMARK_CAPTURE(BM_KINJAC, GRI30, "GRI30");
BENCHMARK_CAPTURE(BM_KINRES, NDODEC, "NDODEC");
BENCHMARK_CAPTURE(BM_KINJAC, NDODEC, "NDODEC");

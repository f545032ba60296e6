// Rate-law throughput in the value passes: one call per reaction and point,
// the terms of a typical gas-phase network (orders 1, 0.5 and 2; a
// reversible reaction with three distinct components).
#include <benchmark/benchmark.h>

#include <vector>

#include "kinetics/ratelaw.h"

using namespace kinrx;

namespace {

struct Lists {
  // Indices and pointers count from 1: reaction i owns entries ptr(i) to ptr(i+1)-1. With rptr {1,
  // 3} the single reaction has reactant entries 1 and 2; with optr {1, 4} it has three order
  // terms, component 1 with order 1, 2 with 0.5 and 4 with 2.
  std::vector<fint> rptr{1, 3}, ridx{1, 2}, pptr{1, 2}, pidx{3}, optr{1, 4}, oidx{1, 2, 4};
  std::vector<double> rcoef{1.0, 2.0}, pcoef{1.0}, oexp{1.0, 0.5, 2.0};
  std::vector<fint> kinopt = std::vector<fint>(15, 0);
  std::vector<double> c{0.8, 1.7, 0.35, 2.2};
  template <class T>
  static Vec<const T> v(const std::vector<T>& x) {
    return {x.data(), static_cast<fint>(x.size())};
  }
};

void BM_RLPOW_J(benchmark::State& st) {
  Lists l;
  // Option word 15, counted from 1, takes the benchmark argument, so 321 and 322 are timed as
  // separate runs.
  l.kinopt[14] = st.range(0);
  double r, drdk, d[8];
  fint npos, pos[8];
  for (auto _ : st) {
    RLPOW('J', l.v(l.kinopt), 1, l.v(l.optr), l.v(l.oidx), l.v(l.oexp), 2.5, l.v(l.c), r, drdk, {d, 8}, npos,
          {pos, 8});
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(d[0]);
  }
}
BENCHMARK(BM_RLPOW_J)->Arg(321)->Arg(322);

void BM_RLREV_J(benchmark::State& st) {
  Lists l;
  l.kinopt[14] = 321;
  double r, drdk, drdkeq, d[8];
  fint npos, pos[8];
  for (auto _ : st) {
    RLREV('J', l.v(l.kinopt), 1, l.v(l.rptr), l.v(l.ridx), l.v(l.rcoef), l.v(l.pptr), l.v(l.pidx), l.v(l.pcoef),
          l.v(l.optr), l.v(l.oidx), l.v(l.oexp), 1.0, 2.5, 0.4, l.v(l.c), r, drdk, drdkeq, {d, 8}, npos, {pos, 8});
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(d[0]);
  }
}
BENCHMARK(BM_RLREV_J);

void BM_RLARRN_J(benchmark::State& st) {
  std::vector<fint> kinopt(15, 0);
  kinopt[14] = 321;
  double k, a, b, c, d;
  double t = 700.0;
  for (auto _ : st) {
    RLARRN('J', {kinopt.data(), 15}, t, 14.0, 14.433, 0.7, k, a, b, c, d);
    benchmark::DoNotOptimize(k);
    // Handing over t as a non-const variable makes the compiler assume it may have changed, so
    // work that depends on temperature cannot be moved out of the loop.
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_RLARRN_J);

}  // namespace

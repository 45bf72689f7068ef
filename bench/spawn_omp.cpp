// The peer a user would pick instead of tm2: an empty OpenMP parallel region of two
// threads, the calling one and one from the OpenMP pool.
#include <benchmark/benchmark.h>
#include <omp.h>

namespace {

void BM_empty_omp_region_2(benchmark::State& state) {
  int team = 0;
#pragma omp parallel num_threads(2)
  {
#pragma omp master
    team = omp_get_num_threads();
  }
  if (team != 2) {
    state.SkipWithError("OpenMP did not give a team of two threads");
    return;
  }
  for (auto _ : state) {
#pragma omp parallel num_threads(2)
    { benchmark::ClobberMemory(); }
  }
}

}  // namespace

BENCHMARK(BM_empty_omp_region_2)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// The baseline for tm1: creating and joining an empty std::thread.
#include <benchmark/benchmark.h>
#include <thread>

namespace {

void BM_spawn_join_std_thread(benchmark::State& state) {
  for (auto _ : state) {
    std::thread t([] {});
    t.join();
  }
}

}  // namespace

BENCHMARK(BM_spawn_join_std_thread)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Spawn, join and destroy of an empty runtime thread, built once per runtime variant.
// A first round before the timing leaves tm2 warm: a kernel thread parked and ready.
#include "vorna.h"

#include <benchmark/benchmark.h>

namespace {

void* empty(void*) { return nullptr; }

bool spawn_join_destroy(benchmark::State& state) {
  vorna_thread_t t;
  const int rc = vorna_thread_spawn(&t, empty, nullptr);
  if (rc != VORNA_OK) {
    state.SkipWithError(vorna_error_msg(rc));
    return false;
  }
  vorna_thread_join(&t);
  vorna_thread_destroy(&t);
  return true;
}

void BM_spawn_join(benchmark::State& state) {
  if (!spawn_join_destroy(state)) {
    return;
  }
  for (auto _ : state) {
    if (!spawn_join_destroy(state)) {
      break;
    }
  }
}

}  // namespace

#ifdef TV2_RUNTIME_PARKS
BENCHMARK(BM_spawn_join)->Name("BM_spawn_join/tm2_warm")->UseRealTime()->Unit(benchmark::kMicrosecond);
#else
BENCHMARK(BM_spawn_join)->Name("BM_spawn_join/tm1")->UseRealTime()->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK_MAIN();

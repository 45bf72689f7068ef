// The cores a run may use: those of its affinity, however many are online.
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

#include "cpu_count.h"

namespace {

// The CPUs of the calling thread's affinity.
std::vector<int> affinity_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

TEST(CpuCount, TheAffinityNotTheCpusOnline) {
  std::vector<int> cpus = affinity_cpus();
  ASSERT_FALSE(cpus.empty());
  EXPECT_EQ(cpus_usable(), static_cast<int>(cpus.size()));
  EXPECT_GE(cpus_online(), cpus_usable());
  // Narrowed to one CPU, then to two where there are two, as taskset -c narrows a run.
  for (size_t keep : {size_t{1}, size_t{2}}) {
    if (keep > cpus.size()) continue;
    SCOPED_TRACE(keep);
    int usable = 0;
    std::thread narrowed([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (size_t k = 0; k < keep; ++k) CPU_SET(cpus[k], &set);
      ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
      usable = cpus_usable();
    });
    narrowed.join();
    EXPECT_EQ(usable, static_cast<int>(keep));
  }
}

}  // namespace

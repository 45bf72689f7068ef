// The processor model and the machine line the report starts with.
#include <gtest/gtest.h>
#include <sched.h>

#include <sstream>
#include <thread>

#include "cpu_count.h"
#include "machine_line.h"

namespace {

TEST(MachineLine, ProcessorModelFromCpuinfo) {
  struct Case {
    const char* what;
    const char* cpuinfo;
    const char* model;
  };
  // Keys are matched whole and by case: x86 has a model line before model name, and its processor
  // line holds a number, while Processor on older arm holds the model. In the second case cpu
  // comes first and still loses, so the first known key cannot settle it.
  const Case cases[] = {
      {"x86",
       "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel\t\t: 1\nmodel name\t: AMD EPYC 7B13\n"
       "processor\t: 1\nmodel name\t: AMD EPYC 7B13\n",
       "AMD EPYC 7B13"},
      {"model name wins over a later key", "cpu\t: other\nmodel name : X  Y\n", "X  Y"},
      {"older arm", "Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n", "ARMv7 Processor rev 4 (v7l)"},
      {"powerpc", "processor\t: 0\ncpu\t\t: POWER9, altivec supported\n", "POWER9, altivec supported"},
      {"no model at all", "processor\t: 0\nBogoMIPS\t: 50.00\nFeatures\t: fp asimd\n", "unknown processor"},
      {"empty", "", "unknown processor"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.cpuinfo);
    EXPECT_EQ(cpu_model_read(in), c.model) << c.what;
  }
}

TEST(MachineLine, Format) {
  EXPECT_EQ(machine_line_format("AMD EPYC", 15, 15, "GNU 12.2.0", "  -O3 -DNDEBUG  -Wall -Wextra "),
            "AMD EPYC, 15 cores; GNU 12.2.0, flags -O3 -DNDEBUG -Wall -Wextra");
  // Flags of blanks alone count as none, and a single core takes the singular.
  EXPECT_EQ(machine_line_format("ARMv7", 1, 1, "Clang 16.0.6", " "), "ARMv7, 1 core; Clang 16.0.6, no flags");
  // Under taskset or a cpuset both counts, so that the run does not read as one on the whole machine.
  EXPECT_EQ(machine_line_format("AMD EPYC", 2, 15, "GNU 12.2.0", "-O3"),
            "AMD EPYC, 2 of 15 cores usable; GNU 12.2.0, flags -O3");
  EXPECT_EQ(machine_line_format("AMD EPYC", 1, 15, "GNU 12.2.0", "-O3"),
            "AMD EPYC, 1 of 15 cores usable; GNU 12.2.0, flags -O3");
}

TEST(MachineLine, ThisBuildNamesItsCompilerAndFlags) {
  std::string line = machine_line();
  // The machine running the test decides the count, so each of the three wordings is accepted.
  EXPECT_TRUE(line.find(" cores; ") != std::string::npos || line.find(" core; ") != std::string::npos ||
              line.find(" cores usable; ") != std::string::npos)
      << line;
  EXPECT_NE(line.find("-Wall -Wextra"), std::string::npos) << line;
}

// The cores the process may use, not those online: on one CPU of its affinity the line says so.
TEST(MachineLine, CountsTheCoresOfTheAffinity) {
  if (cpus_online() < 2) GTEST_SKIP() << "one CPU online: nothing to narrow";
  std::string line;
  // Affinity is set per thread, and 0 means the calling one: narrowing a thread of its own leaves
  // the main thread its CPUs. The line is read only after the join, so it needs no lock.
  std::thread narrowed([&] {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    // The lowest CPU allowed is looked up, since CPU 0 may lie outside the affinity.
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &set)) ++first;
    ASSERT_LT(first, CPU_SETSIZE);
    // The set still holds the whole affinity; without clearing it the thread would not be
    // narrowed.
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    line = machine_line();
  });
  narrowed.join();
  EXPECT_NE(line.find(", 1 of " + std::to_string(cpus_online()) + " cores usable; "), std::string::npos) << line;
}

}  // namespace

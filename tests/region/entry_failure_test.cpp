// The region entry's fatal paths: a start refused twice and allocations that fail.
#include "dry_Loop2.h"
#include "fake_runtime.h"
#include "sanitizer_build.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

namespace {

void start_region(int32_t chunks, int32_t limit) {
  loop_cntrl = chunks;
  list = 0;
  dry_Loop2_data = 1;
  __NUMTHREADS_dry = limit;
  dry_Loop2(3);
}

TEST(RegionEntryDeathTest, StartRefusedTwiceWritesRuntimeTextAndExits255) {
  EXPECT_EXIT(
      {
        fake_reset(3, 2);
        start_region(5, 4);
      },
      testing::ExitedWithCode(255), std::string("^") + fake_spawn_error_text + "\n$");
}

TEST(RegionEntryDeathTest, StartRefusedTwiceLaterInTheRunExits255) {
  // Chunks 0 and 1 run and are drained; chunk 2 is outstanding when chunk 3 is refused twice.
  EXPECT_EXIT(
      {
        fake_reset(4, 2);
        start_region(6, 2);
      },
      testing::ExitedWithCode(255), std::string("^") + fake_spawn_error_text + "\n$");
}

// Makes allocations above `bytes` fail in a death test's child. glibc's allocator is
// capped through the address space, which a sanitizer's allocator reserves far beyond;
// a sanitizer's child is started afresh with options that make it refuse instead.
struct AllocationCap {
  std::string saved_options;
  bool had_options = false;
  std::string saved_style;
};

void cap_address_space(size_t bytes) {
  // The first field, in pages, ends at a space.
  FILE* statm = fopen("/proc/self/statm", "r");
  char text[64] = {};
  const bool got = statm != nullptr && fgets(text, sizeof text, statm) != nullptr;
  char* end = nullptr;
  errno = 0;
  const unsigned long pages = got ? strtoul(text, &end, 10) : 0;
  if (!got || end == text || *end != ' ' || errno != 0) {
    fprintf(stderr, "cannot read /proc/self/statm\n");
    _exit(100);
  }
  fclose(statm);
  const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + bytes;
  const struct rlimit cap = {limit, limit};
  if (setrlimit(RLIMIT_AS, &cap) != 0) {
    perror("setrlimit");
    _exit(101);
  }
}

AllocationCap cap_sanitizer_child(size_t bytes) {
  AllocationCap cap;
  if (TV2_SANITIZER_BUILD) {
    const char* old = getenv(TV2_SANITIZER_OPTIONS);
    cap.had_options = old != nullptr;
    cap.saved_options = old ? old : "";
    const std::string options =
        cap.saved_options + ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(bytes >> 20);
    setenv(TV2_SANITIZER_OPTIONS, options.c_str(), 1);
    cap.saved_style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  return cap;
}

void uncap_sanitizer_child(const AllocationCap& cap) {
  if (TV2_SANITIZER_BUILD) {
    if (cap.had_options) {
      setenv(TV2_SANITIZER_OPTIONS, cap.saved_options.c_str(), 1);
    } else {
      unsetenv(TV2_SANITIZER_OPTIONS);
    }
    GTEST_FLAG_SET(death_test_style, cap.saved_style);
  }
}

// The perror line; a sanitizer's allocator may warn on the lines before it.
std::string perror_line(const char* what) {
  return std::string(TV2_SANITIZER_BUILD ? "" : "^") + what + ": " + strerror(ENOMEM) + "\n$";
}

struct AllocationCase {
  const char* name;
  int32_t chunks;
  size_t cap_bytes;
  int status;
  const char* message;
  bool per_allocation_cap_fits;  // whether a cap on single requests can make it fail
};

const AllocationCase allocation_cases[] = {
    // 2^31 - 1 handles need 8 GiB.
    {"handle_array", INT32_MAX, size_t{384} << 20, 255, "Cannot allocate threads", true},
    // 2^26 handles take 256 MiB, within the cap; their record pointers take 512 MiB.
    {"record_array", int32_t{1} << 26, size_t{384} << 20, 1, "Cannot allocate data", true},
    // 2^22 handles and pointers take 48 MiB; 2^22 records of about 100 bytes exceed the cap,
    // though no single one does.
    {"records", int32_t{1} << 22, size_t{256} << 20, 1, "Cannot allocate data", false},
};

void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

class AllocationFailure : public testing::TestWithParam<AllocationCase> {};

TEST_P(AllocationFailure, PerrorsAndExits) {
  const AllocationCase& c = GetParam();
  if (TV2_SANITIZER_BUILD && !c.per_allocation_cap_fits) {
    GTEST_SKIP() << "a sanitizer's allocator can only refuse single large requests";
  }
  const AllocationCap cap = cap_sanitizer_child(c.cap_bytes);
  EXPECT_EXIT(
      {
        if (!TV2_SANITIZER_BUILD) {
          cap_address_space(c.cap_bytes);
        }
        fake_reset();
        start_region(c.chunks, 4);
      },
      testing::ExitedWithCode(c.status), perror_line(c.message));
  uncap_sanitizer_child(cap);
}

INSTANTIATE_TEST_SUITE_P(RegionEntryDeathTest, AllocationFailure, testing::ValuesIn(allocation_cases),
                         [](const testing::TestParamInfo<AllocationCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace

#include "cpu_count.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>

int cpus_online() {
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? static_cast<int>(online) : 1;
}

int cpus_usable() {
  // A fixed cpu_set_t holds 1024 CPUs; a larger machine needs a larger set, and the kernel
  // says so with EINVAL.
  for (int size = 1024; size <= (1 << 20); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (set == nullptr) break;
    size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    if (sched_getaffinity(0, bytes, set) == 0) {
      int count = CPU_COUNT_S(bytes, set);
      CPU_FREE(set);
      return count >= 1 ? count : 1;
    }
    int code = errno;
    CPU_FREE(set);
    if (code != EINVAL) break;
  }
  return cpus_online();
}

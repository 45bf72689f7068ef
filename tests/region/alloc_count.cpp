/*
 * Forwards each wrapped malloc and free to the real function and counts it between start and stop;
 * the flag and the counts are plain variables, without synchronization.
 */
#include "alloc_count.h"

#include <cstddef>

extern "C" void* __real_malloc(size_t size);
extern "C" void __real_free(void* block);

namespace {

bool counting;
AllocCount counted;

}  // namespace

extern "C" void* __wrap_malloc(size_t size) {
  void* block = __real_malloc(size);
  // A failed malloc hands out no block, so it is not counted.
  if (counting && block != nullptr) {
    ++counted.taken;
  }
  return block;
}

extern "C" void __wrap_free(void* block) {
  if (counting && block != nullptr) {
    ++counted.given_back;
  }
  __real_free(block);
}

void alloc_count_start() {
  counted = AllocCount{0, 0};
  counting = true;
}

AllocCount alloc_count_stop() {
  counting = false;
  return counted;
}

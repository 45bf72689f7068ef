#include "heap_in_use.h"

#include "sanitizer_build.h"

#if TV2_SANITIZER_BUILD
// Exported by every sanitizer run-time; declared here since not every compiler ships its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

size_t heap_in_use() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>

size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

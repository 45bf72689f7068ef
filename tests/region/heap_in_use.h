// Bytes the process has allocated from the heap and not yet freed, from whichever
// allocator this build uses (glibc's, or a sanitizer's).
#pragma once

#include <cstddef>

size_t heap_in_use();

// Counts the blocks that the code linked into this test takes with malloc and gives back
// with free while counting is on. The link wraps both functions, so only direct calls
// from this executable's own objects and static libraries (the region among them) count.
#pragma once

struct AllocCount {
  long taken;
  long given_back;
};

void alloc_count_start();
AllocCount alloc_count_stop();

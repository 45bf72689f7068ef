// The handle table on its own. This program opens no other slot first, so the slot it
// gets is slot 0: the one whose handle would be 0, the value that is never a handle, if
// a generation did not wrap past its last value to 1.
#include "handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void* nothing(void*) { return nullptr; }

// One slot through every generation a handle can hold: each handle is open, joinable and
// closable, none is 0, and after the last generation the slot's first handle comes again.
TEST(HandleTable, GenerationsWrapPastTheLastToTheFirst) {
  using namespace vorna;
  constexpr uint64_t most_generations = (uint64_t{1} << 32) / VORNA_MAX_THREADS;
  ThreadSlot* slot = nullptr;
  uint32_t first = 0;
  ASSERT_EQ(slot_open(&slot, &first, nothing, nullptr), VORNA_OK);
  ASSERT_EQ(first % VORNA_MAX_THREADS, 0u) << "not slot 0";
  ThreadSlot* const only = slot;

  uint32_t handle = first;
  for (uint64_t opened = 1;; ++opened) {
    ASSERT_EQ(slot_join_begin(handle, &slot), VORNA_OK) << "handle " << handle;
    slot_join_end(slot);
    ASSERT_EQ(slot_close(handle), VORNA_OK);
    ASSERT_EQ(slot_open(&slot, &handle, nothing, nullptr), VORNA_OK);
    ASSERT_EQ(slot, only);
    ASSERT_NE(handle, 0u) << "after " << opened << " handles";
    if (handle == first) break;
    ASSERT_LT(opened, most_generations) << "the generations never came round";
  }
}

}  // namespace

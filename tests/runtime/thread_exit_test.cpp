// vorna_thread_exit: the recorded result on a runtime thread, nothing anywhere else.
#include "vorna.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

int exit_value;
int return_value;
int first_value;

void* exit_then_return(void*) {
  vorna_thread_exit(&exit_value);
  return &return_value;
}

void* exit_twice(void*) {
  vorna_thread_exit(&first_value);
  vorna_thread_exit(&exit_value);
  return &return_value;
}

void* just_return(void*) { return &return_value; }

void* exit_null(void*) {
  vorna_thread_exit(nullptr);
  return &return_value;
}

void* result_of(vorna_start_t start) {
  vorna_thread_t t;
  void* result = &first_value;  // anything but the expected values
  EXPECT_EQ(vorna_thread_spawn(&t, start, nullptr), VORNA_OK);
  EXPECT_EQ(vorna_thread_join(&t), VORNA_OK);
  EXPECT_EQ(vorna_thread_result(&t, &result), VORNA_OK);
  EXPECT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  return result;
}

TEST(ThreadExit, RecordedValueTakesThePlaceOfTheReturnedOne) { EXPECT_EQ(result_of(exit_then_return), &exit_value); }

TEST(ThreadExit, LastCallWins) { EXPECT_EQ(result_of(exit_twice), &exit_value); }

TEST(ThreadExit, ANullValueIsRecordedToo) { EXPECT_EQ(result_of(exit_null), nullptr); }

TEST(ThreadExit, WithoutItTheReturnedValueIsTheResult) { EXPECT_EQ(result_of(just_return), &return_value); }

// In tm2 both routines run on one kernel thread; the first one's exit must not stick.
TEST(ThreadExit, DoesNotCarryOverToTheNextThread) {
  EXPECT_EQ(result_of(exit_then_return), &exit_value);
  EXPECT_EQ(result_of(just_return), &return_value);
}

// The plain thread goes on to start a runtime thread of its own: it gets there only if the
// call returned, and that thread's result shows whether the call left a value behind.
TEST(ThreadExit, OffARuntimeThreadItReturnsAndRecordsNothing) {
  vorna_thread_exit(&exit_value);
  EXPECT_EQ(result_of(just_return), &return_value);
  void* started_after = nullptr;
  std::thread plain([&] {
    vorna_thread_exit(&exit_value);
    started_after = result_of(just_return);
  });
  plain.join();
  EXPECT_EQ(started_after, &return_value);
}

}  // namespace

// Handing out and retiring the private copies. Neither happens inside the loop, but once
// per runtime thread, and with 20000 of them nothing here may wait on other threads: a
// kernel thread keeps the memory of its last copy for its next one and its records of
// retired copies to itself, and only its first copy touches anything shared.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dhry_check.h"
#include "dhry_private.h"
#include "dhry_private_copies.h"
#include "dhry_setup.h"

namespace {

std::atomic<int64_t> handed_out{0};
std::atomic<KernelThreadCopies*> kernel_threads{nullptr};

// What a kernel thread keeps between its runtime threads. Its spare copy goes when the
// kernel thread ends; its records stay on the list for the check.
struct KernelThreadHold {
  PrivateCopy* spare = nullptr;
  KernelThreadCopies* copies = nullptr;
  ~KernelThreadHold() { delete spare; }
};
thread_local KernelThreadHold t_hold;

[[noreturn]] void out_of_memory() {
  std::fputs("cannot allocate the private copies of the benchmark's variables\n", stderr);
  std::_Exit(1);
}

PrivateCopy* copy_of(DhryGlobals* state) {
  return reinterpret_cast<PrivateCopy*>(reinterpret_cast<char*>(state) - offsetof(PrivateCopy, state));
}

KernelThreadCopies* own_copies() {
  if (t_hold.copies == nullptr) {
    auto* copies = new (std::nothrow) KernelThreadCopies{nullptr, nullptr, 0, 0};
    if (copies == nullptr) out_of_memory();
    // Release: the check, which acquires the list, sees the record as it was filled.
    copies->next = kernel_threads.load(std::memory_order_relaxed);
    while (!kernel_threads.compare_exchange_weak(copies->next, copies, std::memory_order_release,
                                                 std::memory_order_relaxed)) {
    }
    t_hold.copies = copies;
  }
  return t_hold.copies;
}

// Room for one more record; grown by doubling, in blocks of whole 128-byte pairs of lines
// so that no two kernel threads' records share one.
RetiredCopy* next_record(KernelThreadCopies* copies) {
  if (copies->count == copies->capacity) {
    const int64_t capacity = copies->capacity == 0 ? 16 : 2 * copies->capacity;
    const size_t bytes = (static_cast<size_t>(capacity) * sizeof(RetiredCopy) + 127) / 128 * 128;
    auto* grown = static_cast<RetiredCopy*>(std::aligned_alloc(128, bytes));
    if (grown == nullptr) out_of_memory();
    if (copies->count > 0) {
      std::memcpy(grown, copies->retired, static_cast<size_t>(copies->count) * sizeof(RetiredCopy));
    }
    std::free(copies->retired);
    copies->retired = grown;
    copies->capacity = capacity;
  }
  return &copies->retired[copies->count++];
}

// The lines the calling thread's copy fails its own check with, or null when it passes.
char* differences_of(int64_t number, int64_t iterations) {
  if (dhry_check_final_state_named(iterations, false, "", nullptr)) {
    return nullptr;
  }
  char prefix[40];
  std::snprintf(prefix, sizeof prefix, "copy %lld: ", static_cast<long long>(number));
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (out == nullptr) out_of_memory();
  dhry_check_final_state_named(iterations, false, prefix, out);
  std::fclose(out);
  return text;
}

}  // namespace

void dhry_private_begin() {
  dhry_private_end();
  PrivateCopy* copy = t_hold.spare;
  t_hold.spare = nullptr;
  if (copy == nullptr) {
    copy = new (std::nothrow) PrivateCopy;
    if (copy == nullptr) out_of_memory();
  }
  copy->number = handed_out.fetch_add(1, std::memory_order_relaxed);
  // Set up by the thread that runs on it, so its pages are that thread's from the start.
  dhry_state = &copy->state;
  dhry_setup();
}

void dhry_private_end() {
  if (dhry_state == nullptr) {
    return;
  }
  PrivateCopy* copy = copy_of(dhry_state);
  // The counter starts at 10 and every iteration adds 1, with 32-bit wrap-around; a
  // thread runs fewer than 2^32 iterations, so the count is exact.
  const int64_t iterations = static_cast<uint32_t>(static_cast<uint32_t>(Array2Glob[8][7]) - 10u);
  char* differences = differences_of(copy->number, iterations);
  RetiredCopy* record = next_record(own_copies());
  *record = RetiredCopy{copy->number, iterations, differences};
  dhry_state = nullptr;
  delete t_hold.spare;
  t_hold.spare = copy;
}

KernelThreadCopies* private_kernel_threads() { return kernel_threads.load(std::memory_order_acquire); }

int64_t private_copies_handed_out() { return handed_out.load(std::memory_order_relaxed); }

// The kernel threads' records stay listed, since their threads point at them; only what
// they hold goes.
void dhry_private_discard() {
  for (KernelThreadCopies* copies = private_kernel_threads(); copies != nullptr; copies = copies->next) {
    for (int64_t k = 0; k < copies->count; ++k) {
      std::free(copies->retired[k].differences);
    }
    copies->count = 0;
  }
  handed_out.store(0, std::memory_order_relaxed);
}

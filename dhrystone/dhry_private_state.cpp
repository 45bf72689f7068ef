// Handing out and retiring the private copies. Neither happens inside the loop: once per
// thread, so a lock-free list and one shared counter are enough.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "dhry_private.h"
#include "dhry_private_copies.h"
#include "dhry_setup.h"

namespace {

std::atomic<int64_t> handed_out{0};
std::atomic<PrivateCopy*> retired{nullptr};

PrivateCopy* copy_of(DhryGlobals* state) {
  return reinterpret_cast<PrivateCopy*>(reinterpret_cast<char*>(state) - offsetof(PrivateCopy, state));
}

}  // namespace

void dhry_private_begin() {
  dhry_private_end();
  auto* copy = new (std::nothrow) PrivateCopy;
  if (copy == nullptr) {
    std::fputs("cannot allocate a private copy of the benchmark's variables\n", stderr);
    std::_Exit(1);
  }
  copy->next = nullptr;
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
  dhry_state = nullptr;
  // Release: the check, which acquires the list, sees the copy's final state.
  copy->next = retired.load(std::memory_order_relaxed);
  while (!retired.compare_exchange_weak(copy->next, copy, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

PrivateCopy* private_retired_copies() { return retired.load(std::memory_order_acquire); }

int64_t private_copies_handed_out() { return handed_out.load(std::memory_order_relaxed); }

void dhry_private_discard() {
  PrivateCopy* copy = retired.exchange(nullptr, std::memory_order_acquire);
  while (copy != nullptr) {
    PrivateCopy* next = copy->next;
    delete copy;
    copy = next;
  }
  handed_out.store(0, std::memory_order_relaxed);
}

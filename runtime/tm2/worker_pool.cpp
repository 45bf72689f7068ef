// The pool of tm2 kernel threads. A finished one parks on the idle stack, spins a short
// while for the next start routine and then sleeps on its signal word. At exit the pool
// refuses new work and lets go of every kernel thread: a busy one (a runtime thread nobody
// joined) ends when its routine returns, a parked one stays parked until the process ends.
// Waking and joining the parked ones one by one cost a program's exit about 0.1 ms, each
// a wake-up of a sleeping thread and a wait for its end; the process's end stops them all
// at once.
#include "worker_pool.h"

#include "finish_signal.h"
#include "kernel_thread.h"
#include "probe_points.h"
#include "running_thread.h"
#include "spin_wait.h"
#include "tm2_probe.h"

#include <atomic>
#include <mutex>
#include <new>

namespace vorna {
namespace {

// Values of Worker::signal.
constexpr uint32_t kParkedSpinning = 0;
constexpr uint32_t kParkedAsleep = 1;
constexpr uint32_t kWork = 2;

struct alignas(64) Worker {
  std::atomic<uint32_t> signal{kWork};
  // The runtime thread to run; written by the spawner before it raises kWork.
  ThreadSlot* slot = nullptr;
  pthread_t kernel{};
  // Guarded by the pool's lock. Until started, kernel may not be written yet.
  bool started = false;
  Worker* next_idle = nullptr;
  Worker* prev = nullptr;
  Worker* next = nullptr;
};

struct Pool {
  std::mutex lock;
  Worker* idle = nullptr;  // a stack: the most recently parked thread has the warmest cache
  Worker* all = nullptr;
  bool shut_down = false;
};

// Never destroyed: detached kernel threads may still park after the shut-down.
constinit Pool pool;

void link(Worker* w) {
  w->next = pool.all;
  if (pool.all != nullptr) {
    pool.all->prev = w;
  }
  pool.all = w;
}

void unlink(Worker* w) {
  if (w->prev != nullptr) {
    w->prev->next = w->next;
  } else {
    pool.all = w->next;
  }
  if (w->next != nullptr) {
    w->next->prev = w->prev;
  }
}

// Puts the finished worker on the idle stack; false when the pool has shut down.
bool park(Worker* w) {
  std::lock_guard guard(pool.lock);
  if (pool.shut_down) {
    return false;
  }
  w->signal.store(kParkedSpinning, std::memory_order_relaxed);
  w->next_idle = pool.idle;
  pool.idle = w;
  return true;
}

// Waits for the next start routine.
void await_work(Worker* w) {
  auto woken = [w] { return w->signal.load(std::memory_order_acquire) != kParkedSpinning; };
  if (!spin_until(woken, kSpinBudget)) {
    uint32_t expected = kParkedSpinning;
    if (w->signal.compare_exchange_strong(expected, kParkedAsleep, std::memory_order_acq_rel)) {
      while (w->signal.load(std::memory_order_acquire) == kParkedAsleep) {
        w->signal.wait(kParkedAsleep, std::memory_order_acquire);
      }
    }
  }
}

void* worker_main(void* arg) {
  Worker* w = static_cast<Worker*>(arg);
  for (;;) {
    ThreadSlot* slot = w->slot;
    slot_run(slot);
    // Parked before the joiner learns of the end, so a spawn right after the join finds
    // this thread instead of creating another.
    const bool parked = park(w);
    finish_raise(slot);
    if (!parked) {
      return nullptr;
    }
    await_work(w);
  }
}

void hand_work(Worker* w) {
  if (w->signal.exchange(kWork, std::memory_order_acq_rel) == kParkedAsleep) {
    w->signal.notify_one();
  }
}

int start_worker(ThreadSlot* slot) {
  Worker* w = new (std::nothrow) Worker;
  if (w == nullptr) {
    return VORNA_E_NO_MEMORY;
  }
  w->slot = slot;
  {
    std::lock_guard guard(pool.lock);
    link(w);
  }
  const int rc = kernel_thread_start(&w->kernel, worker_main, w);
  if (rc == VORNA_OK) {
    probe_kernel_thread_created();
  }
  std::unique_lock guard(pool.lock);
  if (rc != VORNA_OK) {
    unlink(w);
    guard.unlock();
    delete w;
    return rc;
  }
  w->started = true;
  if (pool.shut_down) {
    pthread_detach(w->kernel);  // the shut-down passed over it while it was being created
  }
  return VORNA_OK;
}

// Every worker stays linked, so that its memory is not taken for a leak.
void pool_shut_down() {
  tm2_hold_after_finish(false);  // a held kernel thread goes on to park like the rest
  std::lock_guard guard(pool.lock);
  pool.shut_down = true;
  pool.idle = nullptr;
  for (Worker* w = pool.all; w != nullptr; w = w->next) {
    if (w->started) {  // else start_worker lets go of it
      pthread_detach(w->kernel);
    }
  }
}

struct PoolCloser {
  ~PoolCloser() { pool_shut_down(); }
};
PoolCloser closer;

}  // namespace

int pool_run(ThreadSlot* slot) {
  Worker* w;
  {
    std::lock_guard guard(pool.lock);
    if (pool.shut_down) {
      return VORNA_E_SHUT_DOWN;
    }
    w = pool.idle;
    if (w != nullptr) {
      pool.idle = w->next_idle;
    }
    probe_spawn_picked();
  }
  if (w == nullptr) {
    return start_worker(slot);
  }
  w->slot = slot;
  hand_work(w);
  return VORNA_OK;
}

}  // namespace vorna

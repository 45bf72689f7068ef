// The pool of tm2 kernel threads. A finished one parks on the idle stack, spins a short
// while for the next start routine and then sleeps on its signal word. The kernel threads
// are detached: at exit the pool only refuses new work; a busy one (a runtime thread
// nobody joined) ends when its routine returns, a parked one stays parked until the
// process ends. Waking and joining the parked ones one by one cost a program's exit about
// 0.1 ms, each a wake-up of a sleeping thread and a wait for its end; the process's end
// stops them all at once.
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
constexpr uint32_t parked_spinning = 0;
constexpr uint32_t parked_asleep = 1;
constexpr uint32_t work_posted = 2;

struct alignas(64) Worker {
  std::atomic<uint32_t> signal{work_posted};
  // The runtime thread to run; written by the spawner before it raises work_posted.
  ThreadSlot* slot = nullptr;
  // The next parked thread below this one; written by the thread itself before it parks.
  Worker* next_idle = nullptr;
  // The worker created before this one; written once, before it is published in Pool::all.
  Worker* next_created = nullptr;
};

// Finished threads push themselves onto the idle stack without a lock, so a thread that
// parks never holds up a spawner (under one lock for both, each park of a busy pool put a
// spawner to sleep on it). Spawners pop one at a time under pop_lock, which rules out the
// stack's one hazard: a thread popped and pushed again between another pop's read of the
// top and its exchange. Each part has a cache line of its own: every park writes the top,
// every spawn the lock, and every park reads the shut-down mark.
struct Pool {
  // The top is the most recently parked thread, the one with the warmest cache.
  alignas(64) std::atomic<Worker*> idle{nullptr};
  alignas(64) std::mutex pop_lock;
  alignas(64) std::atomic<bool> shut_down{false};
  // Every worker ever created, so that none of them is taken for leaked memory.
  std::atomic<Worker*> all{nullptr};
};

// Never destroyed: kernel threads may still park after the shut-down.
constinit Pool pool;

// Puts the finished worker on the idle stack; false when the pool has shut down.
bool park(Worker* w) {
  if (pool.shut_down.load(std::memory_order_acquire)) {
    return false;
  }
  w->signal.store(parked_spinning, std::memory_order_relaxed);
  Worker* top = pool.idle.load(std::memory_order_relaxed);
  do {
    w->next_idle = top;
  } while (!pool.idle.compare_exchange_weak(top, w, std::memory_order_release, std::memory_order_relaxed));
  return true;
}

Worker* pop_idle() {
  std::lock_guard guard(pool.pop_lock);
  Worker* w = pool.idle.load(std::memory_order_acquire);
  while (w != nullptr &&
         !pool.idle.compare_exchange_weak(w, w->next_idle, std::memory_order_acquire, std::memory_order_acquire)) {
  }
  return w;
}

// Waits for the next start routine.
void await_work(Worker* w) {
  auto woken = [w] { return w->signal.load(std::memory_order_acquire) != parked_spinning; };
  if (!spin_until(woken, spin_budget)) {
    uint32_t expected = parked_spinning;
    if (w->signal.compare_exchange_strong(expected, parked_asleep, std::memory_order_acq_rel)) {
      while (w->signal.load(std::memory_order_acquire) == parked_asleep) {
        w->signal.wait(parked_asleep, std::memory_order_acquire);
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
  if (w->signal.exchange(work_posted, std::memory_order_acq_rel) == parked_asleep) {
    w->signal.notify_one();
  }
}

// Detached at once: nobody joins a pooled kernel thread, and the process's end stops it.
int start_worker(ThreadSlot* slot) {
  Worker* w = new (std::nothrow) Worker;
  if (w == nullptr) {
    return VORNA_E_NO_MEMORY;
  }
  w->slot = slot;
  pthread_t kernel;
  const int rc = kernel_thread_start(&kernel, worker_main, w);
  if (rc != VORNA_OK) {
    delete w;
    return rc;
  }
  pthread_detach(kernel);
  probe_kernel_thread_created();
  w->next_created = pool.all.load(std::memory_order_relaxed);
  while (!pool.all.compare_exchange_weak(w->next_created, w, std::memory_order_relaxed)) {
  }
  return VORNA_OK;
}

struct PoolCloser {
  ~PoolCloser() {
    tm2_hold_after_finish(false);  // a held kernel thread goes on to park like the rest
    pool.shut_down.store(true, std::memory_order_release);
  }
};
PoolCloser closer;

}  // namespace

int pool_run(ThreadSlot* slot) {
  if (pool.shut_down.load(std::memory_order_acquire)) {
    return VORNA_E_SHUT_DOWN;
  }
  Worker* w = pop_idle();
  probe_spawn_picked();
  if (w == nullptr) {
    return start_worker(slot);
  }
  w->slot = slot;
  hand_work(w);
  return VORNA_OK;
}

}  // namespace vorna

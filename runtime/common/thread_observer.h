// The hooks of vorna_thread_observe, called around every start routine.
#pragma once

#include <atomic>

namespace vorna {

using ObserverHook = void (*)();

struct ThreadObserver {
  std::atomic<ObserverHook> begin{nullptr};
  std::atomic<ObserverHook> end{nullptr};
};

extern ThreadObserver thread_observer;

// A relaxed load and one branch when nothing observes: the hooks are code, which needs no
// ordering, and whatever they share they order themselves.
inline void observe_begin() {
  if (ObserverHook hook = thread_observer.begin.load(std::memory_order_relaxed)) {
    hook();
  }
}

inline void observe_end() {
  if (ObserverHook hook = thread_observer.end.load(std::memory_order_relaxed)) {
    hook();
  }
}

}  // namespace vorna

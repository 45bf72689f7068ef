#include "kernel_thread.h"

#include "vorna.h"

namespace vorna {

int kernel_thread_start(pthread_t* thread, void* (*routine)(void*), void* arg) {
  // Every refusal (EAGAIN for memory or a limit, EPERM, EINVAL) means the same to a
  // caller: this thread does not exist.
  return pthread_create(thread, nullptr, routine, arg) == 0 ? VORNA_OK : VORNA_E_NO_KERNEL_THREAD;
}

}  // namespace vorna

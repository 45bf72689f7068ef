// Creating a kernel thread without exceptions: the system's refusal becomes an error code.
#pragma once

#include <pthread.h>

namespace vorna {

// Starts routine(arg) on a new joinable kernel thread; 0 or VORNA_E_NO_KERNEL_THREAD.
int kernel_thread_start(pthread_t* thread, void* (*routine)(void*), void* arg);

}  // namespace vorna

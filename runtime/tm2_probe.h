// Test hooks of tm2's pool of kernel threads. Only vorna_tm2 defines them.
#pragma once

#include <cstdint>

namespace vorna {

// Kernel threads the pool has created since the program started.
uint64_t tm2_kernel_threads_created();

// While on, a kernel thread that has told the joiner of its runtime thread's end goes on
// only once the next spawn has picked the kernel thread to run on: the end of a thread
// takes the slowest schedule there is, every time, instead of only when the machine is
// unlucky. Off at start; the pool turns it off when it shuts down.
void tm2_hold_after_finish(bool on);

}  // namespace vorna

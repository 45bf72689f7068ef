// Where tm2 reports to its test hooks (tm2_probe.h). Each costs a relaxed load or an
// increment when no test uses them.
#pragma once

#include <cstdint>

namespace vorna {

void probe_kernel_thread_created();
// A spawn has picked the kernel thread to run on: a parked one or a new one.
void probe_spawn_picked();

// Taken just before a finish is raised, and waited on just after it.
uint64_t probe_finish_mark();
void probe_finish_hold(uint64_t mark);

}  // namespace vorna

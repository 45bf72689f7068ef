// The machine's cores as a run may use them: the CPUs of the process's affinity, which
// taskset, cgroup cpusets and container limits narrow, against the CPUs online.
#pragma once

// The CPUs the calling thread may run on (sched_getaffinity; from the main thread, the
// process's), at least 1; the CPUs online when the affinity cannot be read.
int cpus_usable();

// The CPUs online (sysconf), at least 1.
int cpus_online();

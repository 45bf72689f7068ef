// The arguments and the outcome of a parallel benchmark program `dry T P`: T chunks of P
// iterations of the Dhrystone main loop, however the program runs them.
#pragma once

#include <cstdint>

// Reads T (at least 1) and P (at least 0) from argv. On bad arguments writes the
// problem and the usage line for `program` to standard error and returns false; the
// program then exits with usage_exit_status.
bool parallel_args(int argc, char** argv, const char* program, int32_t* threads, int32_t* per_thread);

// The same for `dry T P [FILE]`: FILE, where the program writes a trace of its run, in
// *trace_path, or null when it is not given. An empty FILE is a bad argument.
bool parallel_args_traced(int argc, char** argv, const char* program, int32_t* threads, int32_t* per_thread,
                          const char** trace_path);

// Checks the final state after threads x per_thread iterations, concurrent ones when
// threads > 1; in the private-state build, every thread's copy (dhry_private.h). Returns
// the program's exit status: 0, or 1 after naming on standard error every variable that
// differs.
int parallel_outcome(const char* program, int32_t threads, int32_t per_thread);

// Command-line arguments of the benchmark programs.
#pragma once

#include <cstdint>

// Exit status for bad arguments.
inline constexpr int usage_exit_status = 2;
// Exit status when the trace asked for (`dry ... FILE`) cannot be made or written.
inline constexpr int trace_exit_status = 3;

// Reads text as a decimal 32-bit integer: an optional '-' and one or more digits, with
// nothing before or after them, within INT32_MIN..INT32_MAX. Returns false otherwise.
bool parse_int32(const char* text, int32_t* value);

// Writes "<program>: <problem>" and "usage: <program> <synopsis>" as two lines to
// standard error; problem is a printf format for the arguments that follow.
void print_usage(const char* program, const char* synopsis, const char* problem, ...)
    __attribute__((format(printf, 3, 4)));

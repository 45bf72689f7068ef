// The console tables, on standard output.
#pragma once

// Sequential banner and header.
void console_sequential_header();
// "\n%10d" with the iteration count.
void console_sequential_row(int n);
// " %10ld" with a run's rate.
void console_rate(long rate);
// Separator, the variant's parallel banner and the parallel header.
void console_parallel_header(const char* parallel_banner);
// "\n%10d%20d" with the thread count and the iterations per thread.
void console_parallel_row(int t, int per);
// The separator that ends a pass.
void console_pass_end();
// An open failure: the message and the file name on one line.
void console_open_failure(const char* message, const char* file);

// Writes out standard output. The first failure is kept for console_finish; the driver
// goes on, since the results file still gets every rate.
void console_flush();
// At the end: writes out standard output, and reports on standard error, prefixed with
// driver_name, the first write error it ever had. False when it had one.
bool console_finish(const char* driver_name);

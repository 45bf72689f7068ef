// Writing the results file, pass by pass; the format is in results_format.h.
#pragma once

#include <cstdint>
#include <string>

struct ResultsWriter {
  const char* name = nullptr;
  const char* driver_name = nullptr;  // prefix of the error messages
  int fd = -1;
  std::string pending;  // text of the current pass, not yet written
  bool failed = false;  // a write or close failed; reported once
};

// Creates or truncates the file (mode 0664 before the umask), close-on-exec.
// False when it cannot be opened.
bool results_writer_open(ResultsWriter* file, const char* name, const char* driver_name);

// The current pass's line: its iteration count, then each rate, then the line end.
void results_writer_begin_line(ResultsWriter* file, int32_t n);
void results_writer_add_rate(ResultsWriter* file, long rate);
void results_writer_end_line(ResultsWriter* file);
// Forgets the text not yet written: a pass that did not finish leaves no line.
void results_writer_drop_pending(ResultsWriter* file);

// Writes out the pending text. A failure is reported on stderr, once per file.
// False when the file has failed, now or before.
bool results_writer_flush(ResultsWriter* file);

// Flushes and closes. False when the file has failed at any time.
bool results_writer_close(ResultsWriter* file);

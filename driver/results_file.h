// The results file: one line of rates per pass, written out at the end of every pass.
#pragma once

#include <string>

struct ResultsFile {
  const char* name = nullptr;
  const char* driver_name = nullptr;  // prefix of the error messages
  int fd = -1;
  std::string pending;  // text of the current pass, not yet written
  bool failed = false;  // a write or close failed; reported once
};

// Creates or truncates the file (mode 0664 before the umask). False when it cannot be opened.
bool results_open(ResultsFile* file, const char* name, const char* driver_name);

// Adds text to the current pass.
void results_put(ResultsFile* file, const std::string& text);

// Writes out the pending text. A failure is reported on stderr, once per file.
// False when the file has failed, now or before.
bool results_flush(ResultsFile* file);

// Flushes and closes. False when the file has failed at any time.
bool results_close(ResultsFile* file);

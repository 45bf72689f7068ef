// Reading a results file; the format is in results_format.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ResultsLine {
  int32_t n = 0;
  int64_t seq_rate = 0;
  std::vector<int64_t> rates;  // one per parallel run, in run order; 0 is a failed run
  int line_number = 0;         // in the file, counting from 1, for messages
};

enum ResultsStatus {
  RESULTS_OK,
  RESULTS_MISSING,  // there is no such file
  RESULTS_BAD,      // *error names the file and why it cannot be read, or the line that is malformed
};

// Reads every results line of the file at path; each must hold n, the sequential
// rate and exactly runs_per_line parallel rates, each at most results_rate_max. Blank lines
// are skipped. A file that is there but cannot be read is RESULTS_BAD, not missing.
ResultsStatus results_read(const std::string& path, size_t runs_per_line, std::vector<ResultsLine>* lines,
                           std::string* error);

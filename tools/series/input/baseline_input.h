// A baseline as the input holds it: the series that --json wrote, to compare against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_key.h"
#include "explained.h"
#include "machine_file.h"

// A cell of a baseline, as --json wrote it.
struct BaselineCell {
  CellKey key;
  std::vector<int64_t> rates;
  bool has_explained = false;
  Explained explained;
};

struct BaselineInput {
  std::string path;
  std::string machine, date;
  bool has_machine = false;  // its series kept the machine it ran on ("series_machine")
  Machine series_machine;
  int runs = 0;
  std::vector<BaselineCell> cells;  // numbered as the export has them
};

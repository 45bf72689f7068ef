// A series as one record: what --json exports and --baseline reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "series_cells.h"
#include "startup_file.h"

struct SeriesRecord {
  std::string machine;
  std::string date;                 // when the report was made, ISO 8601 local time
  int runs = 0;                     // K
  std::vector<int32_t> iterations;  // the lists as read
  std::vector<int32_t> thread_list;
  bool has_startup = false;
  StartupFigures startup;
  std::vector<CellRecord> cells;
};

// What would decide the report's open tm2/tm1 cells, as a series of them alone: the runs of
// each driver that decide the most of them (deciding_series) and about how long such a series
// takes, from the rounds measured: every open cell's two runs at their medians, the start-up
// of their programs, and the sequential runs every round of their states makes.
#pragma once

#include <cstddef>

#include "report_model.h"

struct DecidingFigure {
  size_t open = 0;     // tm2/tm1 cells not decided
  size_t decided = 0;  // of them, those some count up to the scan's limit decides
  int runs = 0;        // runs of each driver that decide those; 0 when none
  double seconds = 0;  // about how long a series of that many rounds of the open cells takes
};

// From the verdicts decided on the model.
DecidingFigure deciding_figure(const ReportModel& model);

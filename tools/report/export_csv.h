// The series as CSV (--csv FILE): a header, then one row per run and cell,
//   variant,iterations,threads,run,rate
//   tm1,1000000,seq,1,35617482
//   tm1,1000000,4,1,2182704
// threads is "seq" for the sequential run; run counts from 1; a rate of 0 is a failed run
// (except in a pass of 0 iterations).
#pragma once

#include <string>

#include "series_record.h"

std::string export_csv(const SeriesRecord& record);

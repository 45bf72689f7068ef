// The series as CSV (--csv FILE): a header, then one row per run and cell, and for a
// parallel cell with traced runs one more row, run "traced", with where its time goes:
//   variant,iterations,threads,run,rate,state,traced_runs,busy_cores,...,short_chunks
//   tm1,1000000,seq,1,35617482,shared,,,...,
//   tm1,1000000,4,1,2182704,shared,,,...,
//   tm1,1000000,4,traced,,shared,1,1.99,...,false
// threads is "seq" for the sequential run; run counts from 1; a rate of 0 is a failed run
// (except in a pass of 0 iterations); state is "shared" or "private". The columns after
// traced_runs are those of the JSON's "explained" (series_json.h); work_per_iteration
// and speedup are empty without a sequential trace.
#pragma once

#include <string>

#include "report_model.h"

std::string export_csv(const ReportModel& model);

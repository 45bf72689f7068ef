// Traced runs and a private-state series beside the series of series_fixture.h, worked
// out by hand (the figures each gives are in trace_fixture.cpp).
#pragma once

#include "report_folder.h"

// (Re)writes run/runs/traces/: the 1000-iteration pass traced for both runtimes at 1 and
// 4 threads in the shared state, with the sequential program (two runs); tm2 at 4 threads in
// the 2000-iteration pass, with chunks too short for the clocks and no sequential trace.
// With with_private, also the private state's 1000-iteration pass at 4 threads and its
// sequential program.
bool traces_fixture_write(const ReportFolder& folder, bool with_private);

// (Re)writes run/runs/private/: three runs of each driver on the private state, same lists.
bool private_fixture_write(const ReportFolder& folder);

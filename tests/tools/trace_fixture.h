// Traced runs and a private-state series beside the series of series_fixture.h, worked
// out by hand (the figures each gives are in trace_fixture.cpp).
#pragma once

#include "report_folder.h"

// (Re)writes run/runs/traces/: the 1000-iteration pass traced for both runtimes at 1 and
// 4 threads in the shared state and at 4 threads in the private state, with the sequential
// program of both states; tm2 at 4 threads in the 2000-iteration pass, with chunks too short
// for the clocks and no sequential trace.
bool traces_fixture_write(const ReportFolder& folder);

// (Re)writes run/runs/private/: three runs of each driver on the private state, same lists.
bool private_fixture_write(const ReportFolder& folder);

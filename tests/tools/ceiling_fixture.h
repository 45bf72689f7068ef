// A private series on lists of its own, and the machine's ceiling measured for it, beside the
// series of series_fixture.h, worked out by hand (the figures each gives are in
// ceiling_fixture.cpp).
#pragma once

#include "report_folder.h"

// (Re)writes run/runs/private/ with three runs of each driver on its own lists: one pass of
// 5000 iterations, threads 1 2 4 8.
bool private_own_lists_write(const ReportFolder& folder);

// Writes the ceiling of three rounds into run/runs/private/, measured on 4 cores: for the pass
// of 5000 iterations at 1, 2 and 4 processes, and with at_1000 for the pass of 1000 at 1 and 4
// (the private fixture of trace_fixture.h, on the shared lists).
bool ceiling_fixture_write(const ReportFolder& folder, bool at_1000 = false);

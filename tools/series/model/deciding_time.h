// About how long a series of the report's open tm2/tm1 cells alone takes, from the rounds
// measured: every open cell's two runs at their medians, the start-up of their programs, and
// the sequential runs each round of their states makes; so many rounds of them.
#pragma once

#include "report_model.h"

double deciding_seconds(const ReportModel& model, int rounds);

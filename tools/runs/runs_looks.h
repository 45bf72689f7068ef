// The looks of a series run until its cells are decided (tv2runs --until-decided): after the
// planned counts of runs, the series so far is read and decided as the report decides it, so
// that the report's guarantee holds at whatever look the series stops.
#pragma once

#include <string>

#include "plan_steps.h"

struct RunsLook {
  LookStep step = LOOK_STEP_GO_ON;
  std::string line;  // what the look found (ratio_text.h look_text)
};

// Reads the series so far in the current folder (runs/, runs/private/) after `runs` rounds and
// decides its tm2/tm1 cells under plan. False with *error when the series cannot be read, or
// its private state, when it has one.
bool runs_look(const LookPlan& plan, int runs, RunsLook* look, std::string* error);

// The looks of a series run until its cells are decided (tv2runs --until-decided): after the
// planned counts of runs, the series so far is read and decided as the report decides it, so
// that the report's guarantee holds at whatever look the series stops.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plan_steps.h"

struct RunsLook {
  bool looked = false;  // the series was read and decided
  LookStep step = LOOK_STEP_GO_ON;
  std::string line;             // what the look found (ratio_text.h look_text)
  size_t tested = 0, open = 0;  // its answers with something to compare, and those still open
  // Per state (shared, then private, as far as the look read them) and per slot of its kept
  // thread list: whether some answer of the slot (tm2/tm1, now against before) is still open.
  std::vector<std::vector<bool>> open_slots;
  // What would decide the cells still open (deciding_text.h deciding_sentence); "" when none is.
  std::string deciding;
};

// Reads the series so far in the current folder (runs/, runs/private/, runs/against/) after
// `runs` rounds and decides its answers under plan. False with *error when the series cannot be
// read, or its private state or the build before's, when it has them.
bool runs_look(const LookPlan& plan, int runs, RunsLook* look, std::string* error);

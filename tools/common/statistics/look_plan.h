// The looks a series is decided at: the runs of each driver after which it was looked at,
// rising, and the percentage within which a ratio counts as the same. Its file and its making
// live with the look planner (look_plan_file.h, plan_steps.h).
#pragma once

#include <vector>

// The margin a plan takes unless told otherwise.
inline constexpr int margin_default = 5;

struct LookPlan {
  std::vector<int> looks;  // rising, each from 1 to look_limit
  int margin_percent = margin_default;
};

/*
 * Builds the rising list of run counts at which a series is looked at, moves its remaining entries
 * outward, and turns a run count into go on or stop.
 */
#include "plan_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

LookPlan plan_single(int runs) {
  LookPlan plan;
  plan.looks = {std::clamp(runs, 1, look_limit)};
  return plan;
}

bool plan_make(int first, int last, int margin_percent, LookPlan* plan, std::string* error) {
  if (first < 1 || first > look_limit || last < first || last > look_limit) {
    *error = "the looks must run from a first of at least 1 to a last from the first to " + std::to_string(look_limit) +
             " runs, not " + std::to_string(first) + " to " + std::to_string(last);
    return false;
  }
  if (margin_percent < 0 || margin_percent > margin_limit) {
    *error = "the margin must be from 0 to " + std::to_string(margin_limit) + " percent, not " +
             std::to_string(margin_percent);
    return false;
  }
  LookPlan made;
  made.margin_percent = margin_percent;
  // The step is a quarter rounded up: 6 gives (6 + 3) / 4 = 2, so 8 follows. The last look is
  // appended apart, so its gap may be smaller, as from 35 to 40.
  for (int look = first; look < last; look += std::max(1, (look + 3) / 4)) made.looks.push_back(look);
  made.looks.push_back(last);
  *plan = made;
  return true;
}

bool plan_stretch(LookPlan* plan, int runs, int reach) {
  std::vector<int>& looks = plan->looks;
  auto next = std::upper_bound(looks.begin(), looks.end(), runs);
  const int left = static_cast<int>(looks.end() - next);
  reach = std::min(reach, look_limit);
  // left == 0 comes first because it also covers an empty plan, on which back() would be invalid.
  // With a last look of 40, reach must be at least 45.
  if (left == 0 || runs < 1 || reach < looks.back() + std::max(1, looks.back() / 8)) return false;
  const double step = std::pow(static_cast<double>(reach) / runs, 1.0 / left);
  int before = runs;
  for (int i = 1; i <= left; ++i, ++next) {
    const int spaced = i == left ? reach : static_cast<int>(std::lround(runs * std::pow(step, i)));
    *next = std::max({*next, spaced, before + 1});
    before = *next;
  }
  return true;
}

LookStep plan_step(const LookPlan& plan, int runs, const RatioFamily& family) {
  // Tested first, so the last look returns LAST even when no cell is open.
  if (plan.looks.empty() || runs >= plan.looks.back()) return LOOK_STEP_LAST;
  if (plan_is_look(plan, runs) && family.open == 0) return LOOK_STEP_DECIDED;
  return LOOK_STEP_GO_ON;
}

int plan_next_look(const LookPlan& plan, int runs) {
  for (int look : plan.looks)
    if (look > runs) return look;
  return 0;
}

bool plan_is_look(const LookPlan& plan, int runs) {
  return std::find(plan.looks.begin(), plan.looks.end(), runs) != plan.looks.end();
}

// The plan of a series' looks, made before its first look, and what each look means for the
// rounds: go on, or stop.
#pragma once

#include <string>

#include "look_plan_file.h"
#include "ratio_rule.h"

// The plan of a series looked at once, at runs, with margin_default.
LookPlan plan_single(int runs);

// The plan tv2runs --until-decided fixes before it starts: looks from first to last runs
// of each driver, each at least a quarter more than the one before (6 8 10 13 17 22 28 35 40
// for 6 to 40), since the error split over the looks buys less the more looks share it. False
// with *error when first and last do not make a plan (first from 1, last from first to
// look_limit, margin from 0 to margin_limit).
bool plan_make(int first, int last, int margin_percent, LookPlan* plan, std::string* error);

// After runs rounds, moves the looks still to come out so that the last is at reach, spaced by
// a constant factor and none earlier than it was; their count stays, and with it each look's
// share of the error, which is all the guarantee needs of them: where they fall may follow the
// pace of the rounds, not the runs' rates. Only a move of an eighth of the last look or more
// is made (so that a pace read a little differently does not move them each round). False,
// and the plan as it was, when nothing moves.
bool plan_stretch(LookPlan* plan, int runs, int reach);

enum LookStep {
  LOOK_STEP_GO_ON,    // run another round
  LOOK_STEP_DECIDED,  // a look found every tested cell decided
  LOOK_STEP_LAST,     // the plan's last look is reached
};

// After runs rounds, and ratios_decide on them: whether tv2runs goes on. Between looks it
// always goes on (nothing new can be decided there); stopping at any look, for any reason
// (a time budget too), keeps the guarantee.
LookStep plan_step(const LookPlan& plan, int runs, const RatioFamily& family);

// Whether the series is looked at after runs rounds.
bool plan_is_look(const LookPlan& plan, int runs);

// The first look after runs; 0 when there is none.
int plan_next_look(const LookPlan& plan, int runs);

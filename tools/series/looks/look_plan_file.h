// The plan of a series' looks (runs/looks.txt), made by tv2runs before its first look (the
// looks still to come may move out later, their count kept: plan_stretch) and read back by
// tv2report, so that the report applies to the series the plan it ran under:
//   looks 6 8 10 13 17 22 28 35 40
//   margin 5
// looks are the runs of each driver after which the series was looked at, rising; margin is
// the percentage within which a ratio counts as the same. A series without the file was
// looked at once, at the runs it has.
#pragma once

#include <string>

#include "look_plan.h"

inline constexpr const char* looks_file_name = "looks.txt";

// The most runs of each driver a look may be at, and the widest margin.
inline constexpr int look_limit = 1000;
inline constexpr int margin_limit = 99;

// "" when the plan can be written and read back, else what is wrong with it.
std::string looks_fault(const LookPlan& plan);

// Both return false with *error naming the file (and line, when reading) and the reason.
bool looks_write(const std::string& path, const LookPlan& plan, std::string* error);
bool looks_read(const std::string& path, LookPlan* plan, std::string* error);

// The round folders of a series. Every driver run happens in a folder of its round,
// <keep>/rounds/<round>/ (series_files.h), which holds the lists the round runs on: the
// copies the series kept, its thread list cut to the counts still open, with the place of
// each in the kept list. The state's programs are linked beside the round folders
// (<keep>/rounds/seq, vorna2tm1, vorna2tm2), so that a driver, run there as it expects, finds
// ../seq/dry and the rest. It leaves its results file and its console output there; the
// results file becomes the series member. The run folder's own lists and results files are
// never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run_names.h"
#include "runs_state.h"

// The slots (places in count_list_runs of the kept thread list, `threads`) a round runs, in
// list order, from those the round before it ran: every open one, and a decided one only
// where leaving it out would put two equal counts side by side, which the driver would run
// as one. A slot that left never comes back.
std::vector<size_t> round_slots(const std::vector<int32_t>& threads, const std::vector<size_t>& running,
                                const std::vector<bool>& open);

// Makes the state's <keep>/rounds/ with its programs linked in it. False with *error naming
// what could not be made.
bool runs_rounds_start(const RunsState& state, std::string* error);

// Makes the round's folder with its lists: the kept iteration list as it is, the thread
// counts of slots and their slots. False with *error naming the file at fault.
bool runs_round_lists(const RunsState& state, int round, const std::vector<size_t>& slots, std::string* error);

struct RoundDrive {
  std::string console;  // the path of the file its console output went to
  bool output = false;  // the file holds something
};

// Runs the variant's driver of the state in the round's folder, its standard output to a file
// there, past limit_s seconds (when not 0) stopped as failed; then moves its results file to
// the series member of the round. False with *error saying what went wrong.
bool runs_round_drive(const RunsState& state, const RunVariant& variant, int round, int limit_s, RoundDrive* drive,
                      std::string* error);

// Everything one report reads, read before anything is computed or written: the run folder's
// series (or its single results files), the private state's series beside it with the
// machine's ceiling measured for it, the traced runs, the start-up figures, a baseline, and
// the machine and time the report is made at.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "baseline_input.h"
#include "ceiling_file.h"
#include "cell_key.h"
#include "look_plan_file.h"
#include "machine_file.h"
#include "run_names.h"
#include "series_files.h"
#include "series_reader.h"
#include "startup_file.h"
#include "trace_file.h"
#include "traced_run_input.h"
#include "transfers_input.h"

// A series' results lines laid out by pass: pass i is the i-th line of every member.
struct VariantPass {
  bool has = false;                       // some run of the variant reached this pass
  std::vector<int64_t> seq;               // then the sequential rate of every run, 0 for a failed one
  std::vector<std::vector<int64_t>> par;  // [slot: place in the thread list][series run]
};

struct SeriesPass {
  int32_t n = 0;
  std::vector<VariantPass> variants;  // in the series' order
};

// The i-th lines of all members make pass i; they must hold the same n, else *error names
// two lines that differ. A member that ended early (or is missing) has no line for the later
// passes: where another run of its variant reached one, it counts as failed there, a rate of
// 0 in its place, so that the runs of every pass stay in run order.
bool series_passes(const Series& series, std::vector<SeriesPass>* passes, std::string* error);

// One state's series: the shared one of the run folder, or the private twin's.
struct StateInput {
  bool present = false;  // read and usable
  std::string dir;       // the folder it was read from
  Series series;
  std::vector<SeriesPass> passes;
};

// The machine's ceiling for the private state, as the rounds of its series measured it.
struct CeilingInput {
  bool present = false;              // some round's file was read, and every one could be used
  std::string dir;                   // the folder its files were read from
  int cores = 0;                     // the cores the series could use, as every file gives them
  std::vector<CeilingRound> rounds;  // in the order of their round numbers
};

struct ReportInput {
  std::string run_dir;
  std::string machine;       // the machine the series kept, else this machine and build (machine_line.h)
  bool has_machine = false;  // the series kept the machine it ran on
  Machine series_machine;    // that machine, when it did
  std::string date;          // now, ISO 8601 local time
  bool in_series = false;    // a series folder; else the run folder's single results files
  StateInput shared;
  StateInput priv;
  // runs/private, runs/against or its twin is there but could not be used (named on err):
  // the cells it holds are not decided
  bool part_left_out = false;
  // The build before, its drivers run in the same rounds (tv2runs --against): its series in
  // runs/against/, and its twin's in runs/against/private/ beside a private series.
  StateInput before, before_priv;
  CeilingInput ceiling;  // only beside a private series
  bool has_startup = false;
  StartupFigures startup;
  std::vector<TracedRunInput> traces;      // every usable one, in the order of their names
  std::vector<TraceName> traces_left_out;  // those that could not be used (named on err)
  TransfersInput transfers;                // the cores' line transfers around the traced runs
  bool has_plan = false;                   // the series kept the plan of looks it was run under
  LookPlan plan;
  int margin_percent = -1;  // the margin asked for (--margin); -1: the plan's
  bool has_baseline = false;
  BaselineInput baseline;
  int last_round = 0;  // a series still running: the last round complete, past which nothing is read
  int rounds = 0;      // the rounds of the series over both states, the K of each (0 without a series)
  int status = 0;  // 1 when a part (the private series, its ceiling, a trace, the machine) could not be used; the rest
                   // is reported
};

// What to read: the run folder, the baseline to compare it against, and the margin asked for.
struct InputWanted {
  std::string run_dir = ".";
  std::string baseline;     // "" for none
  int margin_percent = -1;  // -1: the series' plan's
  // The process of a series that is running in the folder (it holds runs.lock), 0 for none:
  // only the rounds complete so far are read, and a note says so.
  pid_t running_pid = 0;
};

enum InputRead {
  INPUT_READ,
  INPUT_NO_BASELINE,  // the baseline cannot be read: the run folder was not touched
  INPUT_NO_SERIES,    // the series cannot be used
};

// Reads the baseline first, then the series with its start-up figures, the private series with
// its ceiling, the build before's series, and the traces. Notes and faults go to err as they are met; a part that
// cannot be used is named and left out (status 1).
InputRead report_input_read(const InputWanted& options, ReportInput* input, std::ostream& err);

// The state of a series as read: its passes laid out. False with *error when its members
// disagree on the passes.
bool state_input_make(const Series& series, const std::string& dir, StateInput* state, std::string* error);

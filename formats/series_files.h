// The series folder runs/ that tv2runs fills in the run folder and tv2report reads:
//
//   runs/rv2tm2.<i>.txt, runs/rv2tm1.<i>.txt   the results file of driver run i (1..K)
//   runs/geninput.txt, runs/gencount.txt       the lists the series ran with
//   runs/startup.txt                           the benchmark programs' start-up
//   runs/machine.txt                           the machine the series ran on (machine_file.h)
//   runs/private/                              the same of the private-state series, if any,
//   runs/private/ceiling.<i>.txt               with the machine's ceiling of round i (ceiling_file.h)
//   runs/traces/<state>.<program>.<n>.<threads>[.<occurrence>].<round>.txt   traced runs (trace_file.h)
//   runs/order.txt                             the seed of the rounds' order, and each round's order
//   runs/rounds/<i>/                           the folder round i's drivers ran in (private: in
//                                              runs/private/rounds/<i>/), with the lists they ran on:
//     geninput.txt, gencount.txt               the iteration list kept, the thread counts still open
//     slots.txt                                the place of each of those counts in the kept list's
//                                              runs (count_list_runs), from 0, one a line
//     tv2tm2.console.txt, tv2tm1.console.txt   each driver's standard output
//   runs/rounds/seq, vorna2tm1, vorna2tm2      links to the state's programs, which the drivers
//                                              find from their round's folder as ../seq/dry, ...
//   runs/against/                              with --against DIR, the before build's series, laid
//                                              out as runs/ is (members, lists, rounds/ with DIR's
//                                              programs linked, private/), run in the same rounds
//
// A series made before the round folders has none: each of its runs ran the whole kept lists.
// An earlier series is kept as runs.prev/.
#pragma once

#include <cstdint>
#include <string>

#include "run_names.h"

// The results file a driver of the variant ("tm2", "tm1") writes: "rv2tm2.txt".
std::string results_file_name(const std::string& variant);

// dir + "/rv2<variant>.<run>.txt".
std::string series_member_path(const std::string& dir, const std::string& variant, int run);

// The run number of a member's file name for the variant ("rv2tm2.3.txt" -> 3);
// 0 when the name is not one of the variant's members.
int series_member_run(const std::string& file_name, const std::string& variant);

// dir + "/rounds/<round>": the folder the drivers of the round ran in.
std::string series_round_dir(const std::string& dir, int round);

// The file a driver's standard output went to in its round folder: "tv2tm2.console.txt".
std::string series_console_name(const RunVariant& variant);

// dir + "/ceiling.<round>.txt": the machine's ceiling measured in a round of the private series.
std::string series_ceiling_path(const std::string& dir, int round);

// The round of a ceiling file's name ("ceiling.3.txt" -> 3); 0 when the name is not one.
int series_ceiling_round(const std::string& file_name);

// The traced run a kept trace belongs to, as its file name says:
// "<state>.<program>.<n>.<threads>[.<occurrence>].<round>.txt" with state_shared or
// state_private, program sequential_name (threads 1) or a variant's name, round from 1.
// Lists that repeat a count make runs of the same state, program, n and threads; the
// occurrence tells them apart by their order in the state's plan, 0 for the first, as the
// report numbers its cells. It is written only from 1 on, so the names of a plan without
// repeats, and those written before the occurrence was, read as occurrence 0.
struct TraceName {
  std::string state, program;
  int32_t n = 0, threads = 0;
  int round = 0;
  int occurrence = 0;
};

// The file name of the trace of name.
std::string series_trace_name(const TraceName& name);

// dir + "/" + series_trace_name(name).
std::string series_trace_path(const std::string& dir, const TraceName& name);

// The traced run a file name names; false for any name that series_trace_name does not make
// (so one traced run has one name: no leading zero, no occurrence 0 written out).
bool series_trace_name_parse(const std::string& file_name, TraceName* name);

// The form of a trace's file name, as a message shows it.
inline constexpr const char* series_trace_name_form = "<state>.<program>.<n>.<threads>[.<occurrence>].<round>.txt";

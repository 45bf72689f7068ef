// The run folder's vocabulary, in one place: the lists, the programs the drivers start, the
// drivers themselves with their results files, and the series folder the tools keep.
//
//   run/seq/dry  run/vorna2tm1/dry  run/vorna2tm2/dry      the benchmark programs
//   run/tv2/tv2tm2  run/tv2/tv2tm1                         the drivers, run from run/tv2
//   run/tv2/geninput.txt  run/tv2/gencount.txt             the count lists
//   run/tv2/rv2tm2.txt  run/tv2/rv2tm1.txt                 each driver's results file
//   run/tv2/runs/  run/tv2/runs.prev/                      the latest series, and the one before
//   run/tv2/runs.lock                                      held by the series that runs
//   run/tv2/tv2runs  run/tv2/tv2report  run/tv2/tv2startup the tools
#pragma once

inline constexpr const char* iteration_list_name = "geninput.txt";
inline constexpr const char* thread_list_name = "gencount.txt";

// Paths as the drivers start them, relative to run/tv2.
inline constexpr const char* sequential_program = "../seq/dry";
// The sequential program as the series names it beside the variants: in trace file names,
// and as the "threads" of a sequential cell in the exports.
inline constexpr const char* sequential_name = "seq";

// One runtime variant: its name, its driver, the results file that driver writes and the
// parallel program it starts.
struct RunVariant {
  const char* name;
  const char* driver;
  const char* results_file;
  const char* parallel_program;
};

inline constexpr RunVariant run_variant_tm2 = {"tm2", "tv2tm2", "rv2tm2.txt", "../vorna2tm2/dry"};
inline constexpr RunVariant run_variant_tm1 = {"tm1", "tv2tm1", "rv2tm1.txt", "../vorna2tm1/dry"};

// The order in which a series runs the drivers.
inline constexpr RunVariant run_variants[] = {run_variant_tm2, run_variant_tm1};

// The benchmark's state in a series: the variables shared by all chunks, as the benchmark
// defines them, or the twin's private copy per runtime thread (below).
inline constexpr const char* state_shared = "shared";
inline constexpr const char* state_private = "private";
inline constexpr const char* run_states[] = {state_shared, state_private};

// The series folder of tv2runs, beside the drivers; the layout of its files is in series_files.h.
inline constexpr const char* series_dir_name = "runs";
inline constexpr const char* series_prev_dir_name = "runs.prev";
inline constexpr const char* series_startup_name = "startup.txt";
inline constexpr const char* series_machine_name = "machine.txt";
// Held by the series that runs in the folder (tv2runs), one at a time.
inline constexpr const char* runs_lock_name = "runs.lock";

// The tools, placed beside the drivers.
inline constexpr const char* run_tools[] = {"tv2runs", "tv2report", "tv2startup", "tv2transfers"};

// The round folders the drivers run in, each with the lists its round ran on, and the place
// of each thread count in the kept list; and the rounds' order with its seed.
inline constexpr const char* series_rounds_dir_name = "rounds";
inline constexpr const char* series_slots_name = "slots.txt";
inline constexpr const char* series_order_name = "order.txt";

// The private-state twin: a second run folder beside run/, laid out like it, whose
// programs give every runtime thread its own copy of the benchmark's variables. From
// run/tv2 it is here; a series in run/tv2 keeps its members in runs/private/.
inline constexpr const char* private_run_dir = "../../run-private/tv2";
inline constexpr const char* series_private_dir_name = "private";

// Another build's run folder a series runs against (tv2runs --against DIR): DIR is laid out as
// run/ is, with its private twin at DIR + "/" + against_private_dir; the drivers of the before
// build run in the same rounds, and their members are kept in runs/against/ (its private ones in
// runs/against/private/).
inline constexpr const char* against_drivers_dir = "tv2";
inline constexpr const char* against_private_dir = "../run-private/tv2";
inline constexpr const char* series_against_dir_name = "against";

// Traced runs of a series, apart from the timed ones: runs/traces/, one file per run, named
// as series_files.h builds and parses them (trace_file.h holds what is in one).
inline constexpr const char* series_traces_dir_name = "traces";

// The machine's line transfers between its cores (transfers_file.h), measured by tv2transfers
// (beside the drivers) just before and just after the traced runs, kept in runs/.
inline constexpr const char* transfers_program = "./tv2transfers";
inline constexpr const char* series_transfers_before_name = "transfers.before.txt";
inline constexpr const char* series_transfers_after_name = "transfers.after.txt";
// tv2transfers' exit status when the machine gave nothing to measure (one usable core, a
// thread that cannot be pinned): its file then says why, and the series goes on without it.
inline constexpr int transfers_unmeasured_status = 3;
// After each traced run of a 2-thread shared cell, the pair of cores its chunks ran on measured
// again at once, since a pair's time can move within a minute: runs/pairs/, one matrix file of
// the two CPUs per such run, named as the run's trace is (series_files.h).
inline constexpr const char* series_pairs_dir_name = "pairs";

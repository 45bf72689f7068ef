// Reading a run folder's measurements as a series: the K driver runs kept in runs/
// by tv2runs (series_files.h), or the single results files a driver leaves, as a
// series of one run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "results_reader.h"

struct SeriesMember {
  std::string path;
  std::vector<ResultsLine> lines;  // fewer than the passes where its run stopped early
  bool missing = false;            // no file: its run failed, and it holds no pass
};

struct SeriesVariant {
  std::string name;                // "tm1", "tm2"
  std::vector<SeriesMember> runs;  // run i + 1 at [i]; empty when the variant is absent
};

struct Series {
  int runs = 0;                      // K
  std::vector<int32_t> iterations;   // the iteration list as read (geninput.txt)
  std::vector<int32_t> thread_list;  // the thread list as read (gencount.txt)
  std::vector<int32_t> threads;      // per slot, the threads of a parallel run of every pass, in list order
  std::vector<SeriesVariant> variants;
};

struct SeriesRead {
  std::vector<std::string> notes;   // variants left out, and why
  std::vector<std::string> errors;  // each names a file (and line); the series is unusable
};

// Reads dir (a runs/ folder) for the variants named: its lists and every member
// rv2<variant>.<i>.txt for i = 1..K, K being the highest run number of any variant that is at
// most twice the count of run numbers up to it (members past K are strays: a note, and left
// out). A variant with no member is absent (a note). A member that is missing, or that holds
// fewer passes than the list, is a run that failed or was cut: a note, and what it lacks
// counts as failed. Members that hold more passes than the list are an error.
// With last_round above 0, members numbered past it are left out without a word: a series
// still running has them in the round it is in.
SeriesRead series_read(const std::string& dir, const std::vector<std::string>& names, Series* series,
                       int last_round = 0);

// The rounds of a series still running that are complete, over its folders (runs/ and
// runs/private/): its rounds as series_read counts them, but the last only when every variant
// that has members in any of the folders has its member of that round.
int series_rounds_complete(const std::vector<std::string>& dirs, const std::vector<std::string>& names);

// The same from a run folder's own rv2<variant>.txt files and lists, as K = 1;
// a missing results file leaves its variant absent.
SeriesRead single_files_read(const std::string& dir, const std::vector<std::string>& names, Series* series);

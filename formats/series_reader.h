// Reading a run folder's measurements as a series: the K driver runs kept in runs/
// by tv2runs (series_files.h), or the single results files a driver leaves, as a
// series of one run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "results_reader.h"

struct SeriesMember {
  std::string path;
  std::vector<ResultsLine> lines;  // fewer than the passes where its run stopped early
  // The slot of each parallel rate of its lines: the place in the series' thread list of the
  // count its round ran. Every slot in order, unless its round folder kept other lists.
  std::vector<size_t> slots;
  bool missing = false;  // no file: its run failed, and it holds no pass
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
  bool shuffled = false;  // its rounds ran in shuffled orders (it kept them, series_files.h)
  // Per slot: its count left the rounds (a look decided its cells); the last run did not run it.
  std::vector<bool> slots_left;
};

struct SeriesRead {
  std::vector<std::string> notes;   // variants left out, and why
  std::vector<std::string> errors;  // each names a file (and line); the series is unusable
};

// Reads dir (a runs/ folder) for the variants named: its lists and every member
// rv2<variant>.<i>.txt for i = 1..K, each with the thread counts its round ran (series_files.h:
// rounds/<i>/gencount.txt and slots.txt, when the round kept them). K is the highest run
// number of any variant that is at most twice the count of run numbers up to it (members past
// K are strays: a note, and left out). A variant with no member is absent (a note). A member
// that is missing, or that holds fewer passes than the list, is a run that failed or was cut:
// a note, and what it lacks counts as failed. Members that hold more passes than the list are
// an error, and so are round lists that do not belong to the series' lists, or a thread count
// that comes back to the rounds after it left them.
// With last_round above 0, members numbered past it are left out without a word: a series
// still running has them in the round it is in. With rounds above 0, K is that many: the
// rounds of the whole series, over both its states (series_rounds_of).
SeriesRead series_read(const std::string& dir, const std::vector<std::string>& names, Series* series,
                       int last_round = 0, int rounds = 0);

// The rounds of a series over its folders (runs/ and runs/private/), counted as series_read
// counts K over the run numbers of all of them, up to last_round when it is above 0: a round
// is both states' unit, whichever of its runs it kept.
int series_rounds_of(const std::vector<std::string>& dirs, const std::vector<std::string>& names, int last_round = 0);

// The rounds of a series still running that are complete: its rounds, but the last only when
// every variant that has members in any of the folders has its member of that round.
int series_rounds_complete(const std::vector<std::string>& dirs, const std::vector<std::string>& names);

// The same from a run folder's own rv2<variant>.txt files and lists, as K = 1;
// a missing results file leaves its variant absent.
SeriesRead single_files_read(const std::string& dir, const std::vector<std::string>& names, Series* series);

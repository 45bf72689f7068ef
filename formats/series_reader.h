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
  std::vector<ResultsLine> lines;
  // The slot of each parallel rate of its lines: the place in the series' thread list of the
  // count its round ran. Every slot in order, unless its round folder kept other lists.
  std::vector<size_t> slots;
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
// rv2<variant>.<i>.txt for i = 1..K, K being the highest run number of any variant, each
// with the thread counts its round ran (series_files.h: rounds/<i>/gencount.txt and
// slots.txt, when the round kept them). A variant with no member is absent (a note); one with
// some missing is an error, and so are round lists that do not belong to the series' lists,
// or a thread count that comes back to the rounds after it left them.
SeriesRead series_read(const std::string& dir, const std::vector<std::string>& names, Series* series);

// The same from a run folder's own rv2<variant>.txt files and lists, as K = 1;
// a missing results file leaves its variant absent.
SeriesRead single_files_read(const std::string& dir, const std::vector<std::string>& names, Series* series);

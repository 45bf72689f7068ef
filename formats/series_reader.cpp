#include "series_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "count_list.h"
#include "series_files.h"
#include "whole_file.h"

namespace {

// A missing list reads as empty, as the driver takes it; one that is there but cannot be
// opened or read is an error, as it is for the driver. *present tells the two apart.
std::vector<int32_t> list_read(const std::string& path, bool* present, SeriesRead* read) {
  *present = false;
  FileReadStatus status = FILE_READ_OK;
  std::string error;
  int fd = file_open_read(path, &status, &error);
  if (fd < 0) {
    if (status != FILE_READ_MISSING) read->errors.push_back(error);
    return {};
  }
  *present = true;
  CountReader reader;
  count_reader_attach(&reader, fd);
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  if (list.read_error != 0) read->errors.push_back("cannot read " + path + ": " + std::strerror(list.read_error));
  return list.counts;
}

// Reads both lists; true when the iteration list is there.
bool lists_read(const std::string& dir, Series* series, SeriesRead* read) {
  bool iterations_present = false, threads_present = false;
  series->iterations = list_read(dir + "/" + iteration_list_name, &iterations_present, read);
  series->thread_list = list_read(dir + "/" + thread_list_name, &threads_present, read);
  series->threads = count_list_runs(series->thread_list);
  return iterations_present;
}

// Reads one results file into member, with the slots of its rates; false when it is missing.
bool member_read(const std::string& path, const std::vector<size_t>& slots, SeriesMember* member, SeriesRead* read) {
  member->path = path;
  member->slots = slots;
  const size_t runs_per_line = slots.size();
  std::string error;
  ResultsStatus status = results_read(path, runs_per_line, &member->lines, &error);
  if (status == RESULTS_BAD) read->errors.push_back(error);
  return status != RESULTS_MISSING;
}

std::vector<size_t> every_slot(const Series& series) {
  std::vector<size_t> slots(series.threads.size());
  for (size_t slot = 0; slot < slots.size(); ++slot) slots[slot] = slot;
  return slots;
}

// The slots run's round ran, as its round folder keeps them: its thread counts must be the
// series' counts at those places, rising. Every slot when the round kept none. False, with
// the fault in read, when they cannot be used.
bool round_slots_read(const std::string& dir, int run, const Series& series, std::vector<size_t>* slots,
                      SeriesRead* read) {
  const std::string round = series_round_dir(dir, run), path = round + "/" + series_slots_name;
  bool present = false;
  std::vector<int32_t> places = list_read(path, &present, read);
  if (!present) {
    *slots = every_slot(series);
    return true;
  }
  bool counts_present = false;
  const std::string counts_path = round + "/" + thread_list_name;
  std::vector<int32_t> counts = count_list_runs(list_read(counts_path, &counts_present, read));
  if (!read->errors.empty()) return false;
  if (counts.size() != places.size()) {
    read->errors.push_back(path + " holds " + std::to_string(places.size()) + " places for the " +
                           std::to_string(counts.size()) + " thread counts of " + counts_path);
    return false;
  }
  slots->clear();
  for (size_t i = 0; i < places.size(); ++i) {
    const int32_t place = places[i];
    if (place < 0 || static_cast<size_t>(place) >= series.threads.size() ||
        (!slots->empty() && static_cast<size_t>(place) <= slots->back()) ||
        series.threads[static_cast<size_t>(place)] != counts[i]) {
      read->errors.push_back(path + ": place " + std::to_string(place) + " of thread count " +
                             std::to_string(counts[i]) + " is not a later place of that count in " + dir + "/" +
                             thread_list_name + "; the round's lists are not the series'");
      return false;
    }
    slots->push_back(static_cast<size_t>(place));
  }
  return true;
}

// The slots of every run of a series, in run order. A slot left out of a round stays out of
// every later one (a decided cell leaves the rounds for good), so that a cell's runs are
// those of its first rounds and its n-th run is the one of round n, as the looks read them.
// False, with the fault in read, when a slot comes back.
bool slots_check(const std::string& dir, const std::vector<int>& runs, const std::vector<std::vector<size_t>>& slots,
                 SeriesRead* read) {
  for (size_t i = 1; i < runs.size(); ++i) {
    const std::vector<size_t>& before = slots[i - 1];
    for (size_t slot : slots[i])
      if (!std::binary_search(before.begin(), before.end(), slot)) {
        read->errors.push_back(series_round_dir(dir, runs[i]) + "/" + series_slots_name + " runs place " +
                               std::to_string(slot) + " of the thread list, which round " +
                               std::to_string(runs[i - 1]) + " did not run: a count that left the rounds came back");
        return false;
      }
  }
  return true;
}

// The run numbers of dir's members of the variant, in order.
std::vector<int> member_runs(const std::string& dir, const std::string& variant, SeriesRead* read) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) {
    read->errors.push_back(dir + ": cannot read the folder: " + error.message());
    return {};
  }
  std::vector<int> runs;
  for (const std::filesystem::directory_entry& entry : entries) {
    int run = series_member_run(entry.path().filename().string(), variant);
    if (run > 0) runs.push_back(run);
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

// One message per stretch of missing runs among 1..k, however long it is.
void gaps_name(const std::string& dir, const std::string& variant, const std::vector<int>& runs, int k,
               SeriesRead* read) {
  std::string series = ": the series has " + std::to_string(k) + " runs of each driver";
  int64_t next = 1;  // the first run not yet accounted for
  auto gap_to = [&](int64_t last) {
    if (last < next) return;
    std::string first = series_member_path(dir, variant, static_cast<int>(next));
    if (last == next)
      read->errors.push_back(first + " is missing" + series);
    else
      read->errors.push_back(first + " to " + series_member_path("", variant, static_cast<int>(last)).substr(1) +
                             " are missing (" + std::to_string(last - next + 1) + " runs)" + series);
  };
  for (int run : runs) {
    gap_to(int64_t{run} - 1);
    next = int64_t{run} + 1;
  }
  gap_to(k);
}

// Every member must hold every pass: a run that stopped early must not pass for a whole one.
void completeness_check(const Series& series, bool has_list, const std::string& list_path, SeriesRead* read) {
  std::vector<int32_t> passes = count_list_runs(series.iterations);
  size_t expected = passes.size();
  std::string against = list_path;
  if (!has_list) {
    const SeriesMember* longest = nullptr;
    for (const SeriesVariant& v : series.variants)
      for (const SeriesMember& member : v.runs)
        if (!longest || member.lines.size() > longest->lines.size()) longest = &member;
    if (!longest) return;
    expected = longest->lines.size();
    against = "the longest member, " + longest->path;
  }
  for (const SeriesVariant& v : series.variants)
    for (const SeriesMember& member : v.runs) {
      size_t got = member.lines.size();
      if (got == expected) continue;
      std::string held = member.path + " holds " + std::to_string(got);
      if (got > expected)
        read->errors.push_back(held + " passes, but " + list_path + " has " + std::to_string(expected) +
                               ": they come from different lists");
      else if (has_list)
        read->errors.push_back(held + " of the " + std::to_string(expected) + " passes of " + against +
                               ": its run stopped before the pass of " + std::to_string(passes[got]) + " iterations");
      else
        read->errors.push_back(held + " of the " + std::to_string(expected) + " passes of " + against +
                               ": its run stopped early");
    }
}

}  // namespace

SeriesRead series_read(const std::string& dir, const std::vector<std::string>& names, Series* series) {
  SeriesRead read;
  *series = Series();
  bool has_list = lists_read(dir, series, &read);
  std::error_code code;
  series->shuffled = std::filesystem::exists(std::filesystem::symlink_status(dir + "/" + series_order_name, code));
  std::vector<std::vector<int>> runs;
  for (const std::string& name : names) {
    runs.push_back(member_runs(dir, name, &read));
    if (!runs.back().empty()) series->runs = std::max(series->runs, runs.back().back());
  }
  if (!read.errors.empty()) return read;
  if (series->runs == 0) {
    read.errors.push_back(dir + " holds no results files of a series (rv2tm2.1.txt, ...)");
    return read;
  }

  series->slots_left.assign(series->threads.size(), false);
  for (size_t v = 0; v < names.size(); ++v) {
    const std::string& name = names[v];
    SeriesVariant variant;
    variant.name = name;
    if (runs[v].empty()) {
      read.notes.push_back(dir + " holds no run of tv2" + name + "; the report goes on without " + name);
      series->variants.push_back(variant);
      continue;
    }
    gaps_name(dir, name, runs[v], series->runs, &read);
    // Only the members that are there: a stray number in a name costs one message, not memory.
    std::vector<std::vector<size_t>> slots;
    for (int run : runs[v]) {
      slots.emplace_back();
      if (!round_slots_read(dir, run, *series, &slots.back(), &read)) return read;
    }
    if (!slots_check(dir, runs[v], slots, &read)) return read;
    // What the series' last round did not run has left the rounds.
    if (runs[v].back() == series->runs)
      for (size_t slot = 0; slot < series->threads.size(); ++slot)
        if (!std::binary_search(slots.back().begin(), slots.back().end(), slot)) series->slots_left[slot] = true;
    for (size_t i = 0; i < runs[v].size(); ++i) {
      SeriesMember member;
      member_read(series_member_path(dir, name, runs[v][i]), slots[i], &member, &read);
      variant.runs.push_back(member);
    }
    series->variants.push_back(variant);
  }
  if (read.errors.empty()) completeness_check(*series, has_list, dir + "/" + iteration_list_name, &read);
  return read;
}

SeriesRead single_files_read(const std::string& dir, const std::vector<std::string>& names, Series* series) {
  SeriesRead read;
  *series = Series();
  series->runs = 1;
  lists_read(dir, series, &read);
  if (!read.errors.empty()) return read;
  for (const std::string& name : names) {
    SeriesVariant variant;
    variant.name = name;
    SeriesMember member;
    std::string path = dir + "/" + results_file_name(name);
    if (member_read(path, every_slot(*series), &member, &read))
      variant.runs.push_back(member);
    else
      read.notes.push_back(path + " is missing; the report goes on without " + name);
    series->variants.push_back(variant);
  }
  return read;
}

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
  // The counts are returned even after a failed read; the error recorded here makes both callers
  // stop before any results file is read against them.
  if (list.read_error != 0) read->errors.push_back("cannot read " + path + ": " + std::strerror(list.read_error));
  return list.counts;
}

// Reads both lists; true when the iteration list is there.
bool lists_read(const std::string& dir, Series* series, SeriesRead* read) {
  bool iterations_present = false, threads_present = false;
  series->iterations = list_read(dir + "/" + iteration_list_name, &iterations_present, read);
  series->thread_list = list_read(dir + "/" + thread_list_name, &threads_present, read);
  // The size of this list becomes the number of parallel rates every results line must have, so
  // the lists have to be read before the members.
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
  // With the error code given, a folder that cannot be opened becomes a message and not an
  // exception.
  std::filesystem::directory_iterator entries(dir, error);
  if (error) {
    read->errors.push_back(dir + ": cannot read the folder: " + error.message());
    return {};
  }
  std::vector<int> runs;
  for (const std::filesystem::directory_entry& entry : entries) {
    int run = series_member_run(entry.path().filename().string(), variant);
    // 0 means the name is something else, such as a list or another variant's member, and is
    // passed over.
    if (run > 0) runs.push_back(run);
  }
  // A folder is listed in no particular order, but gaps_name needs rising runs and series_read
  // takes the last as the highest.
  std::sort(runs.begin(), runs.end());
  return runs;
}

// One note per stretch of missing runs among 1..k, however long it is: each counts as failed.
void gaps_name(const std::string& dir, const std::string& variant, const std::vector<int>& runs, int k,
               SeriesRead* read) {
  std::string series = "; the series has " + std::to_string(k) + " runs of each driver";
  int64_t next = 1;  // the first run not yet accounted for
  auto gap_to = [&](int64_t last) {
    if (last < next) return;
    std::string first = series_member_path(dir, variant, static_cast<int>(next));
    if (last == next)
      read->notes.push_back(first + " is missing" + series + ", and run " + std::to_string(next) + " of " + variant +
                            " counts as failed");
    else
      read->notes.push_back(first + " to " + series_member_path("", variant, static_cast<int>(last)).substr(1) +
                            " are missing (" + std::to_string(last - next + 1) + " runs)" + series +
                            ", and those runs of " + variant + " count as failed");
  };
  for (int run : runs) {
    gap_to(int64_t{run} - 1);
    next = int64_t{run} + 1;
  }
  gap_to(k);
}

// The rounds of a series from the run numbers its members have (sorted, each once): up to the
// highest that is at most twice the count of numbers up to it. A run that failed leaves a gap
// of a round; a number far past the others (a stray file) would make a series of rounds that
// never ran, and cost memory by its number.
int series_rounds(const std::vector<int>& numbers) {
  int rounds = 0;
  for (size_t i = 0; i < numbers.size(); ++i)
    if (int64_t{numbers[i]} <= 2 * static_cast<int64_t>(i + 1)) rounds = numbers[i];
  return rounds;
}

// Members numbered past the series' rounds: one note for all of a variant's, and left out.
void strays_leave(const std::string& dir, const std::string& variant, int k, std::vector<int>* runs, SeriesRead* read) {
  auto past = std::upper_bound(runs->begin(), runs->end(), k);
  if (past == runs->end()) return;
  const size_t count = static_cast<size_t>(runs->end() - past);
  std::string note = series_member_path(dir, variant, *past);
  if (count > 1)
    note +=
        " and " + std::to_string(count - 1) + " more up to " + series_member_path("", variant, runs->back()).substr(1);
  read->notes.push_back(note + (count > 1 ? " are" : " is") + " past the " + std::to_string(k) +
                        " rounds of the series, and left out");
  runs->erase(past, runs->end());
}

// Every member must hold every pass. One that stopped early (its run cut or failed) keeps
// the passes it has, and the rest count as failed; one that holds more comes from other lists.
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
      if (got == expected || member.missing) continue;
      std::string held = member.path + " holds " + std::to_string(got);
      const std::string rest = "; the passes it lacks count as failed";
      if (got > expected)
        read->errors.push_back(held + " passes, but " + list_path + " has " + std::to_string(expected) +
                               ": they come from different lists");
      else if (has_list)
        read->notes.push_back(held + " of the " + std::to_string(expected) + " passes of " + against +
                              ": its run stopped before the pass of " + std::to_string(passes[got]) + " iterations" +
                              rest);
      else
        read->notes.push_back(held + " of the " + std::to_string(expected) + " passes of " + against +
                              ": its run stopped early" + rest);
    }
}

}  // namespace

SeriesRead series_read(const std::string& dir, const std::vector<std::string>& names, Series* series, int last_round,
                       int rounds) {
  SeriesRead read;
  *series = Series();
  bool has_list = lists_read(dir, series, &read);
  std::error_code code;
  series->shuffled = std::filesystem::exists(std::filesystem::symlink_status(dir + "/" + series_order_name, code));
  std::vector<std::vector<int>> runs;
  std::vector<int> numbers;
  for (const std::string& name : names) {
    runs.push_back(member_runs(dir, name, &read));
    if (last_round > 0)
      runs.back().erase(std::upper_bound(runs.back().begin(), runs.back().end(), last_round), runs.back().end());
    numbers.insert(numbers.end(), runs.back().begin(), runs.back().end());
  }
  if (!read.errors.empty()) return read;
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  series->runs = rounds > 0 ? rounds : series_rounds(numbers);
  if (series->runs == 0 || numbers.empty()) {
    read.errors.push_back(dir + " holds no results files of a series (rv2tm2.1.txt, ...)");
    return read;
  }
  for (size_t v = 0; v < names.size(); ++v) strays_leave(dir, names[v], series->runs, &runs[v], &read);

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
    // Every run of the series, a missing one a run that failed: it holds no pass, and ran the
    // counts its round folder kept, else those of the run before it.
    std::vector<int> every(static_cast<size_t>(series->runs));
    for (int run = 1; run <= series->runs; ++run) every[static_cast<size_t>(run - 1)] = run;
    std::vector<std::vector<size_t>> slots;
    for (int run : every) {
      const bool present = std::binary_search(runs[v].begin(), runs[v].end(), run);
      const bool kept = std::filesystem::exists(
          std::filesystem::symlink_status(series_round_dir(dir, run) + "/" + series_slots_name, code));
      slots.emplace_back();
      if (!present && !kept && slots.size() > 1) {
        slots.back() = slots[slots.size() - 2];
        continue;
      }
      if (!round_slots_read(dir, run, *series, &slots.back(), &read)) return read;
    }
    if (!slots_check(dir, every, slots, &read)) return read;
    // What the series' last round did not run has left the rounds.
    if (runs[v].back() == series->runs)
      for (size_t slot = 0; slot < series->threads.size(); ++slot)
        if (!std::binary_search(slots.back().begin(), slots.back().end(), slot)) series->slots_left[slot] = true;
    for (int run : every) {
      SeriesMember member;
      const std::vector<size_t>& its = slots[static_cast<size_t>(run - 1)];
      if (std::binary_search(runs[v].begin(), runs[v].end(), run)) {
        member_read(series_member_path(dir, name, run), its, &member, &read);
      } else {
        member.path = series_member_path(dir, name, run);
        member.slots = its;
        member.missing = true;
      }
      variant.runs.push_back(member);
    }
    series->variants.push_back(variant);
  }
  if (read.errors.empty()) completeness_check(*series, has_list, dir + "/" + iteration_list_name, &read);
  return read;
}

namespace {

// The run numbers of each variant in each folder, in that order, up to last_round when it is
// above 0, and all of them together, sorted, each once.
void runs_of(const std::vector<std::string>& dirs, const std::vector<std::string>& names, int last_round,
             std::vector<std::vector<int>>* runs, std::vector<int>* numbers) {
  SeriesRead ignored;  // a folder that cannot be read is for series_read to name
  for (const std::string& dir : dirs)
    for (const std::string& name : names) {
      runs->push_back(member_runs(dir, name, &ignored));
      std::vector<int>& kept = runs->back();
      if (last_round > 0) kept.erase(std::upper_bound(kept.begin(), kept.end(), last_round), kept.end());
      numbers->insert(numbers->end(), kept.begin(), kept.end());
    }
  std::sort(numbers->begin(), numbers->end());
  numbers->erase(std::unique(numbers->begin(), numbers->end()), numbers->end());
}

}  // namespace

int series_rounds_of(const std::vector<std::string>& dirs, const std::vector<std::string>& names, int last_round) {
  std::vector<std::vector<int>> runs;
  std::vector<int> numbers;
  runs_of(dirs, names, last_round, &runs, &numbers);
  return series_rounds(numbers);
}

int series_rounds_complete(const std::vector<std::string>& dirs, const std::vector<std::string>& names) {
  std::vector<std::vector<int>> runs;
  std::vector<int> numbers;
  runs_of(dirs, names, 0, &runs, &numbers);
  const int rounds = series_rounds(numbers);
  for (const std::vector<int>& variant : runs)
    if (!variant.empty() && variant.front() <= rounds && !std::binary_search(variant.begin(), variant.end(), rounds))
      return rounds - 1;
  return rounds;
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

#include "report_input.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

#include "baseline_read.h"
#include "machine_line.h"
#include "traces_read.h"

namespace {

// tm1 first: the tables read from the reference runtime to the one that reuses threads.
const std::vector<std::string> variant_names = {run_variant_tm1.name, run_variant_tm2.name};

bool is_dir(const std::string& path) {
  std::error_code code;
  return std::filesystem::is_directory(path, code);
}

std::string now_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return text;
}

std::string line_place(const SeriesMember& member, size_t i) {
  return member.path + ":" + std::to_string(member.lines[i].line_number);
}

void read_say(const SeriesRead& read, std::ostream& err) {
  for (const std::string& note : read.notes) err << "tv2report: note: " << note << "\n";
  for (const std::string& error : read.errors) err << "tv2report: " << error << "\n";
}

// The start-up figures of the series folder, when it has them. False when the file is there
// but cannot be used.
bool startup_input(const std::string& series_dir, ReportInput* input, std::ostream& err) {
  std::string path = series_dir + "/" + series_startup_name;
  std::string error;
  if (!startup_read(path, &input->startup, &error)) {
    std::error_code code;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, code))) {
      err << "tv2report: note: " << path << " is missing; the report goes on without the start-up\n";
      return true;
    }
    err << "tv2report: " << error << "\n";
    return false;
  }
  input->has_startup = true;
  return true;
}

// The plan of looks the series was run under, when it kept one. One that is there but cannot be
// read makes the series unusable: its answers would claim more than its looks allow.
bool plan_input(const std::string& series_dir, ReportInput* input, std::ostream& err) {
  std::string path = series_dir + "/" + looks_file_name, error;
  std::error_code code;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, code))) return true;
  if (!looks_read(path, &input->plan, &error)) {
    err << "tv2report: " << error << "; without the plan the series was run under, no answer can be given\n";
    return false;
  }
  input->has_plan = true;
  return true;
}

// The machine the series kept, when it kept one; the report then names it instead of its own.
// False when the file is there but cannot be used: the report names its own machine.
bool machine_input(const std::string& series_dir, ReportInput* input, std::ostream& err) {
  std::string path = series_dir + "/" + series_machine_name, error;
  std::error_code code;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, code))) return true;
  if (!machine_read(path, &input->series_machine, &error)) {
    err << "tv2report: " << error << "; the report names the machine it runs on instead\n";
    return false;
  }
  input->has_machine = true;
  input->machine = machine_line_format(input->series_machine);
  return true;
}

// The series of the run folder, or its single results files, with the start-up figures when
// it has them. False when it cannot be used; every fault is on err by then.
bool shared_input(const std::string& run_dir, ReportInput* input, std::ostream& err) {
  std::error_code code;
  std::filesystem::file_status status = std::filesystem::status(run_dir, code);
  if (!std::filesystem::is_directory(status)) {
    err << "tv2report: " << run_dir << (std::filesystem::exists(status) ? " is not a folder" : ": no such run folder")
        << "\n";
    return false;
  }
  std::string series_dir = run_dir + "/" + series_dir_name;
  input->in_series = is_dir(series_dir);
  Series series;
  SeriesRead read = input->in_series ? series_read(series_dir, variant_names, &series, input->last_round, input->rounds)
                                     : single_files_read(run_dir, variant_names, &series);
  read_say(read, err);
  if (!read.errors.empty()) return false;
  bool any = false;
  for (const SeriesVariant& v : series.variants) any = any || !v.runs.empty();
  if (!any) {
    err << "tv2report: no results file in " << run_dir << " (" << run_variant_tm1.results_file << ", "
        << run_variant_tm2.results_file << ")\n";
    return false;
  }
  if (input->in_series && !startup_input(series_dir, input, err)) return false;
  if (input->in_series && !plan_input(series_dir, input, err)) return false;
  // Runs past the plan's last look were never planned to be looked at: the answers stand on
  // the runs up to it, while the medians take every run.
  if (input->has_plan && !input->plan.looks.empty() && input->plan.looks.back() < series.runs)
    err << "tv2report: note: " << series_dir << "/" << looks_file_name << " plans its last look at "
        << input->plan.looks.back() << " runs of each driver, but the series has " << series.runs
        << ": the intervals read runs 1 to " << input->plan.looks.back() << ", the medians every run\n";
  std::string error;
  if (!state_input_make(series, input->in_series ? series_dir : run_dir, &input->shared, &error)) {
    err << "tv2report: " << error << "\n";
    return false;
  }
  return true;
}

// A series of a state of its own (the private twin, the build before), in dir when it is a
// folder: read as ours are. False when it is there but cannot be used (said on err, with what the
// report goes on without); *state is then empty.
bool state_dir_input(const std::string& dir, const std::string& without, const ReportInput& input, StateInput* state,
                     std::ostream& err) {
  if (!is_dir(dir)) return true;
  Series series;
  SeriesRead read = series_read(dir, variant_names, &series, input.last_round, input.rounds);
  read_say(read, err);
  std::string error;
  if (read.errors.empty() && state_input_make(series, dir, state, &error)) return true;
  if (!error.empty()) err << "tv2report: " << error << "\n";
  err << "tv2report: the report goes on without " << without << "\n";
  *state = StateInput();
  return false;
}

// The private twin's series in runs/private. Its lists are its own, the same as the shared
// series' or not.
bool private_input(const std::string& series_dir, ReportInput* input, std::ostream& err) {
  if (state_dir_input(series_dir + "/" + series_private_dir_name, "the private state", *input, &input->priv, err))
    return true;
  input->part_left_out = true;
  return false;
}

// Ceiling files numbered past the private series' rounds belong to no round of it: they are
// left out, all of them in one note, whatever their numbers (a note over the rounds up to a
// stray number would cost memory by that number).
void ceiling_strays_leave(const std::string& dir, int rounds, std::vector<int>* numbers, std::ostream& err) {
  auto past = std::upper_bound(numbers->begin(), numbers->end(), rounds);
  if (past == numbers->end()) return;
  const size_t count = static_cast<size_t>(numbers->end() - past);
  err << "tv2report: note: " << series_ceiling_path(dir, *past);
  if (count > 1) err << " and " << count - 1 << " more up to " << series_ceiling_path(dir, numbers->back());
  err << (count > 1 ? " are" : " is") << " past the " << rounds << " rounds of the private series; the ceiling goes on"
      << " without " << (count > 1 ? "them" : "it") << "\n";
  numbers->erase(past, numbers->end());
}

// "5000 iterations at 2 processes, 5000 at 4 and 2 more": at most three named.
std::string rows_text(const std::vector<std::pair<int32_t, int32_t>>& rows) {
  std::string text;
  for (size_t i = 0; i < rows.size() && i < 3; ++i)
    text += (i == 0 ? "" : ", ") + std::to_string(rows[i].first) + (i == 0 ? " iterations at " : " at ") +
            std::to_string(rows[i].second) + (i == 0 ? " processes" : "");
  if (rows.size() > 3) text += " and " + std::to_string(rows.size() - 3) + " more";
  return text;
}

// A round's file holds a row for each measurement of the plan the series' lists make, and no
// other: rows of no private cell are left out, and cells whose row no round has go without a
// ceiling, a note each.
void ceiling_rows_say(const CeilingInput& ceiling, const Series& series, std::ostream& err) {
  std::set<std::pair<int32_t, int32_t>> planned, seen;
  std::vector<std::pair<int32_t, int32_t>> stray, missing;
  const std::vector<CeilingRun> plan = ceiling_plan(series.iterations, series.thread_list, ceiling.cores);
  for (const CeilingRun& run : plan) planned.insert({run.n, run.threads});
  for (const CeilingRound& round : ceiling.rounds)
    for (const CeilingLine& line : round.lines)
      if (seen.insert({line.n, line.threads}).second && planned.count({line.n, line.threads}) == 0)
        stray.push_back({line.n, line.threads});
  for (const CeilingRun& run : plan)
    if (seen.count({run.n, run.threads}) == 0) missing.push_back({run.n, run.threads});
  std::sort(stray.begin(), stray.end());
  if (!stray.empty())
    err << "tv2report: note: the ceiling's rows for " << rows_text(stray)
        << " match no cell of the private series, and are left out\n";
  if (!missing.empty())
    err << "tv2report: note: no round of the ceiling has a row for " << rows_text(missing)
        << ": the private cells they stand for have no ceiling\n";
}

// The ceiling's files in the private series' folder, in the order of their rounds. A round
// without its file (its measurements could not be kept) is noted; a file that cannot be used,
// or files that disagree on the cores, leave the ceiling out: false, with the fault on err.
bool ceiling_input(ReportInput* input, std::ostream& err) {
  const std::string& dir = input->priv.dir;
  std::vector<int> numbers;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(dir, code))
    if (int round = series_ceiling_round(entry.path().filename().string()); round > 0) numbers.push_back(round);
  std::sort(numbers.begin(), numbers.end());
  // The round a running series is in may have its ceiling already.
  if (input->last_round > 0)
    numbers.erase(std::upper_bound(numbers.begin(), numbers.end(), input->last_round), numbers.end());
  ceiling_strays_leave(dir, input->priv.series.runs, &numbers, err);
  if (numbers.empty()) return true;
  CeilingInput ceiling;
  ceiling.dir = dir;
  std::string error, first;
  for (int round : numbers) {
    CeilingRound read;
    std::string path = series_ceiling_path(dir, round);
    if (!ceiling_read(path, &read, &error)) break;
    if (ceiling.rounds.empty()) {
      ceiling.cores = read.cores;
      first = path;
    } else if (read.cores != ceiling.cores) {
      error = path + " gives " + std::to_string(read.cores) + " cores, " + first + " " + std::to_string(ceiling.cores) +
              ": its rounds come from different series";
      break;
    }
    ceiling.rounds.push_back(read);
  }
  if (ceiling.rounds.size() < numbers.size()) {
    err << "tv2report: " << error << "\ntv2report: the report goes on without the ceiling\n";
    return false;
  }
  const int expected = input->priv.series.runs;
  std::string missing;
  for (int round = 1, at = 0; round <= expected; ++round) {
    if (at < static_cast<int>(numbers.size()) && numbers[static_cast<size_t>(at)] == round)
      ++at;
    else
      missing += (missing.empty() ? "" : ", ") + series_ceiling_path(dir, round);
  }
  if (!missing.empty())
    err << "tv2report: note: the ceiling has " << numbers.size() << " of " << expected
        << " rounds; missing: " << missing << "\n";
  ceiling_rows_say(ceiling, input->priv.series, err);
  ceiling.present = true;
  input->ceiling = ceiling;
  return true;
}

// The traced runs in runs/traces, when it is a folder; a trace that cannot be used is named
// and left out.
bool traces_input(const std::string& series_dir, ReportInput* input, std::ostream& err) {
  std::string dir = series_dir + "/" + series_traces_dir_name;
  if (!is_dir(dir)) return true;
  TracesRead read = traces_read(dir, &input->traces);
  input->traces_left_out = read.left_out;
  for (const std::string& note : read.notes) err << "tv2report: note: " << note << "\n";
  for (const std::string& error : read.errors) err << "tv2report: " << error << "; the report goes on without it\n";
  return read.errors.empty();
}

}  // namespace

bool series_passes(const Series& series, std::vector<SeriesPass>* passes, std::string* error) {
  size_t count = 0;
  for (const SeriesVariant& v : series.variants)
    for (const SeriesMember& member : v.runs) count = std::max(count, member.lines.size());

  passes->clear();
  for (size_t i = 0; i < count; ++i) {
    SeriesPass pass;
    const SeriesMember* first = nullptr;
    for (const SeriesVariant& v : series.variants) {
      VariantPass vp;
      vp.par.resize(series.threads.size());
      for (const SeriesMember& member : v.runs) vp.has = vp.has || i < member.lines.size();
      for (const SeriesMember& member : v.runs) {
        if (!vp.has) break;
        // A run that failed or stopped before this pass keeps its place, failed, in every
        // count its round ran.
        if (i >= member.lines.size()) {
          vp.seq.push_back(0);
          for (size_t slot = 0; slot < vp.par.size(); ++slot)
            if (member.slots.empty() || std::binary_search(member.slots.begin(), member.slots.end(), slot))
              vp.par[slot].push_back(0);
          continue;
        }
        const ResultsLine& line = member.lines[i];
        if (!first) {
          first = &member;
          pass.n = line.n;
        } else if (line.n != pass.n) {
          *error = line_place(*first, i) + " has iteration count " + std::to_string(pass.n) + " but " +
                   line_place(member, i) + " has " + std::to_string(line.n) +
                   "; the two files come from different lists";
          return false;
        }
        vp.seq.push_back(line.seq_rate);
        // Each rate in the place of its count in the series' list: a round that ran fewer
        // counts gives the others no run. A member without slots ran every count.
        for (size_t at = 0; at < line.rates.size(); ++at) {
          const size_t slot = member.slots.empty() ? at : member.slots[at];
          if (slot < vp.par.size()) vp.par[slot].push_back(line.rates[at]);
        }
      }
      pass.variants.push_back(vp);
    }
    passes->push_back(pass);
  }
  return true;
}

bool state_input_make(const Series& series, const std::string& dir, StateInput* state, std::string* error) {
  *state = StateInput();
  if (!series_passes(series, &state->passes, error)) return false;
  state->present = true;
  state->dir = dir;
  state->series = series;
  return true;
}

InputRead report_input_read(const InputWanted& options, ReportInput* input, std::ostream& err) {
  *input = ReportInput();
  std::string error;
  if (!options.baseline.empty()) {
    if (!baseline_read(options.baseline, &input->baseline, &error)) {
      err << "tv2report: baseline: " << error << "\n";
      return INPUT_NO_BASELINE;
    }
    input->has_baseline = true;
  }
  input->run_dir = options.run_dir;
  input->margin_percent = options.margin_percent;
  input->machine = machine_line();
  input->date = now_text();
  // Every folder of the series' drivers: ours, the twin's, and the build before's beside them.
  const std::string runs_dir = options.run_dir + "/" + series_dir_name,
                    against_dir = runs_dir + "/" + series_against_dir_name;
  const std::vector<std::string> dirs = {runs_dir, runs_dir + "/" + series_private_dir_name, against_dir,
                                         against_dir + "/" + series_private_dir_name};
  if (options.running_pid > 0) {
    input->last_round = series_rounds_complete(dirs, variant_names);
    err << "tv2report: note: a series is running in this folder (tv2runs, pid " << options.running_pid << ", holding "
        << runs_lock_name << "); the report gives the "
        << (input->last_round == 1 ? std::string("round") : std::to_string(input->last_round) + " rounds")
        << " complete so far\n";
    // No round complete: nothing of the series to report yet.
    if (input->last_round == 0) return INPUT_NO_SERIES;
  }
  // A round is the unit of every state and build: each counts the rounds of the whole series.
  input->rounds = series_rounds_of(dirs, variant_names, input->last_round);
  if (!shared_input(options.run_dir, input, err)) return INPUT_NO_SERIES;
  if (!input->in_series) return INPUT_READ;
  std::string series_dir = options.run_dir + "/" + series_dir_name;
  if (!machine_input(series_dir, input, err)) input->status = 1;
  if (!private_input(series_dir, input, err)) input->status = 1;
  if (input->priv.present && !ceiling_input(input, err)) input->status = 1;
  const std::string before_dir = series_dir + "/" + series_against_dir_name;
  bool before_ok = state_dir_input(before_dir, "the build before", *input, &input->before, err);
  if (before_ok && input->before.present && input->priv.present)
    before_ok = state_dir_input(before_dir + "/" + series_private_dir_name, "the build before on private state", *input,
                                &input->before_priv, err);
  if (!before_ok) {
    input->status = 1;
    input->part_left_out = true;
  }
  if (!traces_input(series_dir, input, err)) input->status = 1;
  if (!transfers_input(series_dir, &input->transfers, err)) input->status = 1;
  return INPUT_READ;
}

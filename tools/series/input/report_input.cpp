#include "report_input.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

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
  SeriesRead read = input->in_series ? series_read(series_dir, variant_names, &series)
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
  std::string error;
  if (!state_input_make(series, input->in_series ? series_dir : run_dir, &input->shared, &error)) {
    err << "tv2report: " << error << "\n";
    return false;
  }
  return true;
}

// The private twin's series in runs/private, when it is a folder. Its notes and faults go to
// err; false when it is there but cannot be used (a member missing or malformed), and the
// report then goes on without it. Its lists are its own, the same as the shared series' or not.
bool private_input(const std::string& series_dir, ReportInput* input, std::ostream& err) {
  std::string dir = series_dir + "/" + series_private_dir_name;
  if (!is_dir(dir)) return true;
  Series series;
  SeriesRead read = series_read(dir, variant_names, &series);
  read_say(read, err);
  bool ok = read.errors.empty();
  std::string error;
  if (ok && !state_input_make(series, dir, &input->priv, &error)) {
    err << "tv2report: " << error << "\n";
    ok = false;
  }
  if (!ok) {
    err << "tv2report: the report goes on without the private state\n";
    input->priv = StateInput();
  }
  return ok;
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
  if (numbers.empty()) return true;
  std::sort(numbers.begin(), numbers.end());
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
  const int expected = std::max(numbers.back(), input->priv.series.runs);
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
      for (const SeriesMember& member : v.runs) {
        if (i >= member.lines.size()) continue;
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
        vp.has = true;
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
  if (!shared_input(options.run_dir, input, err)) return INPUT_NO_SERIES;
  if (!input->in_series) return INPUT_READ;
  std::string series_dir = options.run_dir + "/" + series_dir_name;
  if (!private_input(series_dir, input, err)) input->status = 1;
  if (input->priv.present && !ceiling_input(input, err)) input->status = 1;
  if (!traces_input(series_dir, input, err)) input->status = 1;
  if (!transfers_input(series_dir, &input->transfers, err)) input->status = 1;
  return INPUT_READ;
}

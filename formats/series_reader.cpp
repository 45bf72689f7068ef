#include "series_reader.h"

#include <algorithm>
#include <filesystem>

#include "count_list.h"
#include "series_files.h"

namespace {

// A missing list reads as empty, as the driver takes it.
std::vector<int32_t> list_read(const std::string& path) {
  CountReader reader;
  if (!count_reader_open(&reader, path.c_str())) return {};
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  return list.counts;
}

void lists_read(const std::string& dir, Series* series) {
  series->iterations = list_read(dir + "/" + iteration_list_name);
  series->thread_list = list_read(dir + "/" + thread_list_name);
  series->threads = count_list_runs(series->thread_list);
}

// Reads one results file into member; false when it is missing.
bool member_read(const std::string& path, size_t runs_per_line, SeriesMember* member, SeriesRead* read) {
  member->path = path;
  std::string error;
  ResultsStatus status = results_read(path, runs_per_line, &member->lines, &error);
  if (status == RESULTS_BAD) read->errors.push_back(error);
  return status != RESULTS_MISSING;
}

// The highest run number among dir's members of the variant; 0 when it has none.
int highest_run(const std::string& dir, const std::string& variant, SeriesRead* read) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) {
    read->errors.push_back(dir + ": cannot read the folder: " + error.message());
    return 0;
  }
  int highest = 0;
  for (const std::filesystem::directory_entry& entry : entries)
    highest = std::max(highest, series_member_run(entry.path().filename().string(), variant));
  return highest;
}

}  // namespace

SeriesRead series_read(const std::string& dir, const std::vector<std::string>& names, Series* series) {
  SeriesRead read;
  *series = Series();
  lists_read(dir, series);
  std::vector<int> highest;
  for (const std::string& name : names) {
    highest.push_back(highest_run(dir, name, &read));
    series->runs = std::max(series->runs, highest.back());
  }
  if (!read.errors.empty()) return read;
  if (series->runs == 0) {
    read.errors.push_back(dir + " holds no results files of a series (rv2tm2.1.txt, ...)");
    return read;
  }

  for (size_t v = 0; v < names.size(); ++v) {
    const std::string& name = names[v];
    SeriesVariant variant;
    variant.name = name;
    if (highest[v] == 0) {
      read.notes.push_back(dir + " holds no run of tv2" + name + "; the report goes on without " + name);
      series->variants.push_back(variant);
      continue;
    }
    for (int run = 1; run <= series->runs; ++run) {
      SeriesMember member;
      std::string path = series_member_path(dir, name, run);
      if (!member_read(path, series->threads.size(), &member, &read))
        read.errors.push_back(path + " is missing: the series has " + std::to_string(series->runs) +
                              " runs of each driver");
      variant.runs.push_back(member);
    }
    series->variants.push_back(variant);
  }
  return read;
}

SeriesRead single_files_read(const std::string& dir, const std::vector<std::string>& names,
                             Series* series) {
  SeriesRead read;
  *series = Series();
  series->runs = 1;
  lists_read(dir, series);
  for (const std::string& name : names) {
    SeriesVariant variant;
    variant.name = name;
    SeriesMember member;
    std::string path = dir + "/" + results_file_name(name);
    if (member_read(path, series->threads.size(), &member, &read))
      variant.runs.push_back(member);
    else
      read.notes.push_back(path + " is missing; the report goes on without " + name);
    series->variants.push_back(variant);
  }
  return read;
}

/*
 * Reads and copies the iteration and thread lists of a series. Reading yields counts through the
 * count reader, while copying moves the text unparsed, so a malformed list is copied as it stands.
 */
#include "runs_lists.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "count_list.h"
#include "run_names.h"
#include "whole_file.h"

bool runs_list_read(const std::string& path, bool may_be_missing, std::vector<int32_t>* counts, std::string* error) {
  counts->clear();
  CountReader reader;
  if (!count_reader_open(&reader, path.c_str())) {
    // Only a missing file is excused; a list that exists but may not be opened still fails.
    if (may_be_missing && errno == ENOENT) return true;
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  CountList list = count_list_read(&reader);
  // Closed before the error is looked at, so both ways out release it.
  count_reader_close(&reader);
  if (list.read_error != 0) {
    *error = "cannot read " + path + ": " + std::strerror(list.read_error);
    return false;
  }
  *counts = list.counts;
  return true;
}

bool runs_lists_read(const std::string& dir, std::vector<int32_t>* iterations, std::vector<int32_t>* threads,
                     std::string* error) {
  return runs_list_read(dir + "/" + iteration_list_name, false, iterations, error) &&
         runs_list_read(dir + "/" + thread_list_name, true, threads, error);
}

bool runs_lists_copy(const std::string& from, const std::string& to, std::string* error) {
  for (const char* list : {iteration_list_name, thread_list_name}) {
    // An empty from gets no slash, which would make the path start at the root folder.
    const std::string path = from.empty() ? std::string(list) : from + "/" + list;
    std::string text;
    std::error_code code;
    // A link to nothing is there, and its read says what is wrong with it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, code))) continue;
    if (!file_read(path, &text, error) || !file_write(to + "/" + list, text, error)) return false;
  }
  return true;
}

/*
 * Reads the lists of iterations and thread counts through the count reader, closing it before any
 * read error is reported. The output is cleared first and filled only on success, so a failure
 * never leaves old counts behind.
 */
#include "runs_lists.h"

#include <cerrno>
#include <cstring>

#include "count_list.h"
#include "run_names.h"

bool runs_list_read(const std::string& path, bool may_be_missing, std::vector<int32_t>* counts, std::string* error) {
  counts->clear();
  CountReader reader;
  if (!count_reader_open(&reader, path.c_str())) {
    // Only a file that does not exist may pass as an empty list; one that denies access, for
    // instance, is still an error.
    if (may_be_missing && errno == ENOENT) return true;
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  CountList list = count_list_read(&reader);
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

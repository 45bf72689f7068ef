/*
 * Gathers the text of a pass in memory and writes it out on a flush, so an unfinished pass can be
 * dropped before any of it is in the file. After opening, the begin, add and end calls build the
 * line; closing flushes whatever is left. The failed flag is sticky: once set, later flushes
 * discard their text without writing.
 */
#include "results_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "results_format.h"

namespace {

void report(ResultsWriter* file, const char* doing, int error) {
  if (file->failed) return;
  file->failed = true;
  fprintf(stderr, "%s: %s: cannot %s: %s\n", file->driver_name, file->name, doing, strerror(error));
}

}  // namespace

bool results_writer_open(ResultsWriter* file, const char* name, const char* driver_name) {
  file->name = name;
  file->driver_name = driver_name;
  // Close-on-exec: the benchmark programs have no business with it.
  file->fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
  return file->fd >= 0;
}

void results_writer_begin_line(ResultsWriter* file, int32_t n) { file->pending += std::to_string(n); }

void results_writer_add_rate(ResultsWriter* file, long rate) {
  file->pending += results_separator;
  file->pending += std::to_string(rate);
}

void results_writer_end_line(ResultsWriter* file) { file->pending += results_line_end; }

void results_writer_drop_pending(ResultsWriter* file) { file->pending.clear(); }

bool results_writer_flush(ResultsWriter* file) {
  if (file->failed) {
    file->pending.clear();
    return false;
  }
  const char* data = file->pending.data();
  size_t left = file->pending.size();
  while (left > 0) {
    ssize_t written = write(file->fd, data, left);
    // Interrupted by a signal before anything was written: the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 sets no errno, so EIO is given as the reason.
      report(file, "write", written < 0 ? errno : EIO);
      break;
    }
    // write may take fewer bytes than asked, so the loop goes on from the first one left.
    data += written;
    left -= written;
  }
  file->pending.clear();
  return !file->failed;
}

bool results_writer_close(ResultsWriter* file) {
  results_writer_flush(file);
  if (file->fd >= 0 && close(file->fd) != 0) report(file, "close", errno);
  // Forgotten even if close failed, so a second call cannot close a descriptor number that has
  // since been reused.
  file->fd = -1;
  return !file->failed;
}

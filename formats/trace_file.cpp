/*
 * Turns a trace into text and back, and answers questions about the records it holds. Writing goes
 * from trace_text through file_write. Reading goes from file_read through trace_parse, which takes
 * the lines in one fixed order and stops at the first that does not fit. The two sides must agree
 * on that order and on the heading, which trace_replaceable also looks for before an existing file
 * may be overwritten. The chunk functions work on the records alone, following parent to id.
 */
#include "trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <set>

#include "int_text.h"
#include "whole_file.h"

namespace {

// Written, parsed and looked for by trace_replaceable; once it changes, files with the earlier
// heading are neither read nor replaced.
constexpr const char* trace_heading = "tv2 trace 1";

// The words of a line, split at single spaces.
std::vector<std::string_view> words_of(std::string_view line) {
  // The words are views into the line, so they hold only as long as its text does. The loop runs
  // while start equals the size too: a space at the end thus gives a last empty word, and "1  2"
  // gives "1", "", "2", which makes the count in record_parse wrong.
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= line.size()) {
    size_t space = line.find(' ', start);
    if (space == std::string_view::npos) space = line.size();
    words.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

// The count is checked first, so the indexing stays within the words. A refused line may leave the
// record partly filled; trace_parse uses a new record for each line and drops that one.
bool record_parse(std::string_view line, TraceRecord* record) {
  std::vector<std::string_view> words = words_of(line);
  return words.size() == 7 && int_text_parse(words[0], &record->id) && int_text_parse(words[1], &record->parent) &&
         int_text_parse(words[2], &record->begin_ns) && int_text_parse(words[3], &record->end_ns) &&
         int_text_parse(words[4], &record->cpu_ns) && int_text_parse(words[5], &record->core_begin) &&
         int_text_parse(words[6], &record->core_end);
}

// The value after "<key> " on a line that starts so, or false.
bool keyed(std::string_view line, std::string_view key, std::string_view* value) {
  // The size must exceed the key's, which keeps line[key.size()] in range: "records" alone is
  // refused, while "command " passes with an empty value.
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') return false;
  *value = line.substr(key.size() + 1);
  return true;
}

}  // namespace

int64_t trace_run_end(const Trace& trace) { return trace.has_write ? trace.write_ns : trace.exit_ns; }

std::vector<const TraceRecord*> trace_chunks(const Trace& trace) {
  // A first pass finds the region, so its record need not come before its chunks. With records
  // (id, parent) 0 -1, 1 0, 2 0, 3 1 the chunks are 1 and 2; 3 was started by a chunk. The
  // pointers lead into trace.records and fail once that vector is changed or gone.
  const TraceRecord* region = nullptr;
  for (const TraceRecord& record : trace.records)
    if (record.parent == -1) {
      if (region) return {};
      region = &record;
    }
  std::vector<const TraceRecord*> chunks;
  for (const TraceRecord& record : trace.records)
    if (region && record.parent == region->id) chunks.push_back(&record);
  return chunks;
}

std::vector<int> trace_chunk_cores(const Trace& trace) {
  std::set<int64_t> regions;
  for (const TraceRecord& record : trace.records)
    if (record.parent == -1) regions.insert(record.id);
  // The set drops repeats and sorts: chunks that ran from core 5 to 2 and from 2 to -1 give 2, 5.
  std::set<int> cores;
  for (const TraceRecord& record : trace.records) {
    if (regions.count(record.parent) == 0) continue;
    for (int32_t core : {record.core_begin, record.core_end})
      if (core >= 0) cores.insert(core);
  }
  return {cores.begin(), cores.end()};
}

std::string trace_text(const Trace& trace) {
  // Numbers through to_chars into one string: a traced program writes its file as it
  // exits, and a stream's formatting took some 0.5 us a record, 10 ms for 20000 threads.
  std::string out;
  // A guess at the length that saves regrowing the string; a longer text still fits, as append
  // grows it.
  out.reserve(64 + trace.command.size() + trace.records.size() * 72);
  // The longest int64_t, the lowest one, takes 20 characters. to_chars writes no terminating zero,
  // so put appends up to the end pointer it returns.
  char number[24];
  auto put = [&](int64_t value, char after) {
    out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    out.push_back(after);
  };
  out.append(trace_heading).push_back('\n');
  if (!trace.command.empty()) out.append("command ").append(trace.command).push_back('\n');
  if (trace.has_run) {
    out.append("launch_ns ");
    put(trace.launch_ns, '\n');
    out.append("exit_ns ");
    put(trace.exit_ns, '\n');
  }
  if (trace.has_write) {
    out.append("write_ns ");
    put(trace.write_ns, '\n');
  }
  out.append("records ");
  put(static_cast<int64_t>(trace.records.size()), '\n');
  for (const TraceRecord& r : trace.records) {
    put(r.id, ' ');
    put(r.parent, ' ');
    put(r.begin_ns, ' ');
    put(r.end_ns, ' ');
    put(r.cpu_ns, ' ');
    put(r.core_begin, ' ');
    put(r.core_end, '\n');
  }
  return out;
}

bool trace_parse(const std::string& text, Trace* trace, std::string* error) {
  *trace = Trace();
  // These are views into text, cut before anything is parsed so that the record count can be
  // compared with the lines there are.
  std::vector<std::string_view> lines;
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      *error = "line " + std::to_string(lines.size() + 1) + ": no line end";
      return false;
    }
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  // Takes an index into lines and names the line counted from 1. The index may be one past the
  // end, for a line that is absent.
  auto fault = [&](size_t line, const std::string& what) {
    *error = "line " + std::to_string(line + 1) + ": " + what;
    return false;
  };
  if (lines.empty() || lines[0] != trace_heading) return fault(0, std::string("expected \"") + trace_heading + "\"");
  size_t at = 1;
  std::string_view value;
  // Each optional line moves at on only when it is there. One out of its place is not skipped:
  // launch_ns after write_ns ends at the check for the records line.
  if (at < lines.size() && keyed(lines[at], "command", &value)) {
    trace->command = std::string(value);
    ++at;
  }
  if (at < lines.size() && keyed(lines[at], "launch_ns", &value)) {
    if (!int_text_parse(value, &trace->launch_ns)) return fault(at, "launch_ns is not a whole number");
    ++at;
    if (at >= lines.size() || !keyed(lines[at], "exit_ns", &value) || !int_text_parse(value, &trace->exit_ns))
      return fault(at, "expected \"exit_ns <whole number>\" after launch_ns");
    if (trace->exit_ns < trace->launch_ns) return fault(at, "exit_ns is before launch_ns");
    trace->has_run = true;
    ++at;
  }
  if (at < lines.size() && keyed(lines[at], "write_ns", &value)) {
    if (!int_text_parse(value, &trace->write_ns)) return fault(at, "write_ns is not a whole number");
    // Both ends are allowed. Without a launch and exit there is nothing to compare write_ns with,
    // as in a program's own file.
    if (trace->has_run && (trace->write_ns < trace->launch_ns || trace->write_ns > trace->exit_ns))
      return fault(at, "write_ns lies outside launch_ns to exit_ns");
    trace->has_write = true;
    ++at;
  }
  size_t count = 0;
  if (at >= lines.size() || !keyed(lines[at], "records", &value) || !int_text_parse(value, &count))
    return fault(at, "expected \"records <count>\"");
  ++at;
  // Compared before the reserve, so a wrong count in the file never decides how much memory is
  // asked for.
  if (lines.size() - at != count)
    return fault(at, "records says " + std::to_string(count) + ", the file holds " + std::to_string(lines.size() - at));
  trace->records.reserve(count);
  for (; at < lines.size(); ++at) {
    TraceRecord record;
    if (!record_parse(lines[at], &record))
      return fault(at, "expected \"<id> <parent> <begin_ns> <end_ns> <cpu_ns> <core_begin> <core_end>\"");
    // Equal times pass, a thread that took no measurable time.
    if (record.end_ns < record.begin_ns) return fault(at, "end_ns is before begin_ns");
    if (record.cpu_ns < 0) return fault(at, "cpu_ns is negative");
    trace->records.push_back(record);
  }
  return true;
}

bool trace_write(const std::string& path, const Trace& trace, std::string* error) {
  return file_write(path, trace_text(trace), error);
}

bool trace_read(const std::string& path, Trace* trace, std::string* error) {
  std::string text;
  if (!file_read(path, &text, error)) return false;
  std::string fault;
  if (!trace_parse(text, trace, &fault)) {
    *error = path + ": " + fault;
    return false;
  }
  return true;
}

bool trace_replaceable(const std::string& path, std::string* error) {
  struct stat info;
  // stat follows links, so a link to a regular file is judged by that file's content.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  // Not blocking, as the file may have become something else since the stat.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = "cannot replace " + path + ": cannot read it to tell whether it is a trace: " + std::strerror(errno);
    return false;
  }
  // The line end is part of the comparison; without it a first line that merely begins with the
  // heading would pass.
  std::string expected = std::string(trace_heading) + "\n";
  std::string first(expected.size(), '\0');
  ssize_t got = pread(fd, first.data(), first.size(), 0);
  close(fd);
  // A shorter file gives fewer bytes and a failed read gives -1; both differ from the expected
  // size and are refused, hence the signed comparison.
  if (got == static_cast<ssize_t>(expected.size()) && first == expected) return true;
  *error = "cannot replace " + path + ": it is not a trace (its first line is not \"" + trace_heading +
           "\"), and a trace replaces only an earlier trace";
  return false;
}

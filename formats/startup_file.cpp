/*
 * Writes four named figures as lines of text and reads them back. Each line read goes to a checker
 * that fills a local copy and marks its name as seen, so names may come in any order. The caller's
 * figures change only when the whole file has passed and no name is missing.
 */
#include "startup_file.h"

#include "int_text.h"
#include "line_file.h"
#include "shown_text.h"
#include "whole_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// One flag serves two checks: a second line with the same name and, after the last line, a name
// that had none.
struct Field {
  const char* key;
  bool seen;
};

std::string line_fault(const std::string& text, StartupFigures* figures, Field* fields) {
  std::istringstream words(text);
  std::string key, value, extra;
  words >> key >> value;
  if (value.empty() || (words >> extra)) return "expected a name and one number";
  double* target = nullptr;
  if (key == "seq") target = &figures->seq_ms;
  if (key == "tm1") target = &figures->tm1_ms;
  if (key == "tm2") target = &figures->tm2_ms;
  if (key != "rounds" && target == nullptr) return "unknown name " + text_quoted(key);
  for (int i = 0; i < 4; ++i) {
    if (key != fields[i].key) continue;
    if (fields[i].seen) return "'" + key + "' given twice";
    fields[i].seen = true;
  }
  char* end = nullptr;
  // strtod reports a number out of range through errno and does not clear it on success.
  errno = 0;
  if (target == nullptr) {
    int rounds = 0;
    if (!int_text_parse(value, &rounds) || rounds < 1) return text_quoted(value) + " is not a positive round count";
    figures->rounds = rounds;
    return "";
  }
  double ms = std::strtod(value.c_str(), &end);
  // Trailing characters, as in 0.6x, leave end short of the null; inf and nan parse cleanly, so
  // isfinite has to turn them away.
  if (*end != '\0' || errno != 0 || !std::isfinite(ms) || ms < 0)
    return text_quoted(value) + " is not a time in milliseconds";
  *target = ms;
  return "";
}

}  // namespace

bool startup_write(const std::string& path, const StartupFigures& figures, std::string* error) {
  char text[128];
  std::snprintf(text, sizeof text, "rounds %d\nseq %.3f\ntm1 %.3f\ntm2 %.3f\n", figures.rounds, figures.seq_ms,
                figures.tm1_ms, figures.tm2_ms);
  return file_write(path, text, error);
}

bool startup_read(const std::string& path, StartupFigures* figures, std::string* error) {
  StartupFigures read;
  Field fields[4] = {{"rounds", false}, {"seq", false}, {"tm1", false}, {"tm2", false}};
  if (!line_file_read(
          path, [&](const std::string& text) { return line_fault(text, &read, fields); }, error))
    return false;
  for (const Field& field : fields) {
    if (!field.seen) {
      *error = path + ": no '" + field.key + "' line";
      return false;
    }
  }
  *figures = read;
  return true;
}

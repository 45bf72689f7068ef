#include "program_args.h"

#include <cstdarg>
#include <cstdio>

#include "int_text.h"

bool parse_int32(const char* text, int32_t* value) {
  // Parsed into a copy: a text that is refused leaves *value as it was.
  int32_t parsed = 0;
  if (!int_text_parse(text, &parsed)) {
    return false;
  }
  *value = parsed;
  return true;
}

void print_usage(const char* program, const char* synopsis, const char* problem, ...) {
  std::fprintf(stderr, "%s: ", program);
  va_list args;
  va_start(args, problem);
  std::vfprintf(stderr, problem, args);
  va_end(args);
  std::fprintf(stderr, "\nusage: %s %s\n", program, synopsis);
}

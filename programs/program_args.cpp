#include "program_args.h"

#include <cstdarg>
#include <cstdio>

bool parse_int32(const char* text, int32_t* value) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) {
    ++p;
  }
  if (*p == '\0') {
    return false;
  }
  // Accumulates the magnitude, which for INT32_MIN is one more than INT32_MAX.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t magnitude = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') {
      return false;
    }
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) {
      return false;
    }
  }
  *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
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

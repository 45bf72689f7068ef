/*
 * Builds the text that the driver tests compare against, and reduces results files to a form that
 * can be compared. Console text is put together from fixed headings and padded rows, with the
 * parts that differ between builds taken from a DriverBuild. Measured rates vary from run to run,
 * so results lines are either turned into shapes with the rates masked or parsed into numbers for
 * range checks.
 */
#include "expected_text.h"

#include <cstdio>
#include <initializer_list>
#include <sstream>

#if !defined(TV2_TM2_PROGRAM) || !defined(TV2_TM1_PROGRAM)
#error "TV2_TM2_PROGRAM and TV2_TM1_PROGRAM must give the drivers' paths"
#endif

// The values are matched to the members by position, so their order must follow the struct.
const DriverBuild build_tm2 = {
    "tv2tm2",           TV2_TM2_PROGRAM,
    "rv2tm2.txt",       "\n---------------------VORNA Execution---------------------------\n",
    "../vorna2tm2/dry", "vorna2tm2"};
const DriverBuild build_tm1 = {
    "tv2tm1",           TV2_TM1_PROGRAM,
    "rv2tm1.txt",       "\n---------------------VORNA 2 TM 1.2 Execution---------------------------\n",
    "../vorna2tm1/dry", "vorna2tm1"};

namespace {
struct Field {
  const char* before;
  long value;
  int width;  // right-aligned in at least this many characters
};

// A new line, then the fields, as the driver prints a row.
std::string row_text(std::initializer_list<Field> fields) {
  std::string text = "\n";
  for (const Field& field : fields) {
    // The widest field used is 20, and a 64-bit long needs at most 20 characters, so 32 leaves
    // room for the terminator.
    char digits[32];
    snprintf(digits, sizeof digits, "%*ld", field.width, field.value);
    text.append(field.before).append(digits);
  }
  return text;
}
}  // namespace

void PrintTo(const DriverBuild* build, std::ostream* os) { *os << build->name; }

std::string with_parallel_program(const std::string& text, const DriverBuild& build) {
  std::string result = text;
  // The search resumes where the replacement begins, so the path put in must not itself contain
  // {P}.
  for (size_t at = result.find("{P}"); at != std::string::npos; at = result.find("{P}", at))
    result.replace(at, 3, build.parallel_program);
  return result;
}

// For n = 1000 and a rate of 5 the sequential row is a new line, 1000 after six spaces, one space,
// then 5 after nine spaces. With no rows, the separator directly follows the parallel heading.
std::string expected_pass(const DriverBuild& build, int n, long sequential_rate, const std::vector<ParallelRow>& rows) {
  const std::string separator = "\n----------------------------------------------------------------\n";
  std::string text = "\n-----------------Sequential Execution--------------------------\n";
  text += "\nIterations Dhrystones/Sec";
  text += row_text({{"", n, 10}, {" ", sequential_rate, 10}});
  text += separator;
  text += build.parallel_banner;
  text += "\n   Threads   Iterations/Thread Dhrystones/Sec";
  for (const ParallelRow& row : rows) text += row_text({{"", row.t, 10}, {"", row.per, 20}, {" ", row.rate, 10}});
  text += separator;
  return text;
}

// Fields after the first become # whether or not they are numbers, and a blank line gives an empty
// shape.
std::string results_shape(const std::string& line) {
  std::istringstream fields(line);
  std::string shape, field;
  if (fields >> shape)
    while (fields >> field) shape += " #";
  return shape;
}

std::vector<std::string> results_shapes(const std::string& text) {
  std::vector<std::string> shapes;
  std::istringstream lines(text);
  // getline takes the final newline as an end, not as the start of another line: "10 5 5\n\n"
  // gives two shapes, "10 # #" and "".
  for (std::string line; std::getline(lines, line);) shapes.push_back(results_shape(line));
  return shapes;
}

std::vector<long> results_numbers(const std::string& line) {
  std::vector<long> numbers;
  std::istringstream fields(line);
  // Reading stops at the first field that is not a number, so a short result can mean a malformed
  // line.
  for (long number; fields >> number;) numbers.push_back(number);
  return numbers;
}

// What the driver's console and results file must hold, written out independently of the driver.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The two builds under test, with their settings as the tables of the driver define them.
struct DriverBuild {
  const char* name;
  const char* program;  // path of the built driver
  const char* results_file;
  const char* parallel_banner;
  const char* parallel_program;
  const char* parallel_folder;  // where the fake child stands in for it, under the root
};
extern const DriverBuild build_tm2;
extern const DriverBuild build_tm1;

struct ParallelRow {
  int t;
  int per;
  long rate;
};

// Test names print as the build's name.
void PrintTo(const DriverBuild* build, std::ostream* os);

// The text with every "{P}" replaced by the build's parallel program path.
std::string with_parallel_program(const std::string& text, const DriverBuild& build);

// The console text of one pass.
std::string expected_pass(const DriverBuild& build, int n, long sequential_rate, const std::vector<ParallelRow>& rows);

// A results line with every rate replaced by '#': "1000 5 7" gives "1000 # #".
std::string results_shape(const std::string& line);
// Every line of a results text through results_shape.
std::vector<std::string> results_shapes(const std::string& text);
// The numbers of a results line.
std::vector<long> results_numbers(const std::string& line);

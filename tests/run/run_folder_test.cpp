// Both drivers and the report in a copy of the build's run folder, with small lists: the
// names and relative paths the real runs depend on, and what each piece makes of the
// last one's output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "chart_script.h"
#include "gnuplot_run.h"
#include "process_run.h"
#include "temp_folder.h"
#include "text_file.h"

#if !defined(TV2_RUN_DIR) || !defined(TV2_PRIVATE_RUN_DIR)
#error "TV2_RUN_DIR and TV2_PRIVATE_RUN_DIR must give the build's run folders"
#endif

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) { return file_read(path).value_or(""); }

std::vector<int64_t> numbers_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<int64_t> numbers;
  for (std::string token; in >> token;) {
    if (token.find_first_not_of("0123456789") != std::string::npos) return {};
    numbers.push_back(std::stoll(token));
  }
  return numbers;
}

// The lines of text made of whole numbers alone: the rows of the driver's tables.
std::vector<std::vector<int64_t>> number_rows(const std::string& text) {
  std::vector<std::vector<int64_t>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<int64_t> numbers = numbers_of(line);
    if (!numbers.empty()) rows.push_back(numbers);
  }
  return rows;
}

// True when text holds value as a number of its own, not as part of a longer one.
bool holds_number(const std::string& text, int64_t value) {
  const std::string digits = std::to_string(value);
  for (size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
    const size_t end = at + digits.size();
    const bool starts = at == 0 || !isdigit(static_cast<unsigned char>(text[at - 1]));
    const bool ends = end == text.size() || (!isdigit(static_cast<unsigned char>(text[end])) && text[end] != '.');
    if (starts && ends) return true;
  }
  return false;
}

class RealRunFolder : public testing::Test {
 protected:
  void SetUp() override { lay_out(TV2_RUN_DIR, TV2_RUN_PROGRAMS); }

  // Every program of the run folder `dir` at its place there, and nothing else.
  void lay_out(const char* dir, const char* program_list) {
    root = temp_folder_make("tv2-run-test");
    ASSERT_FALSE(root.empty());
    std::istringstream programs(program_list);
    for (std::string program; std::getline(programs, program, ':');) {
      if (program.empty()) continue;
      const fs::path place = fs::relative(program, dir);
      ASSERT_FALSE(place.empty() || *place.begin() == "..") << program << " is outside " << dir;
      fs::create_directories(root / place.parent_path());
      fs::copy_file(program, root / place);
    }
    tv2 = root / "tv2";
    ASSERT_TRUE(file_write(tv2 / "geninput.txt", "100000\n"));
    ASSERT_TRUE(file_write(tv2 / "gencount.txt", "1 2\n"));
  }
  void TearDown() override { temp_folder_remove(root); }

  ProcessRun run(const std::string& program) {
    ProcessStart how;
    how.folder = tv2;
    return process_run(tv2 / program, {}, how);
  }

  fs::path root;
  fs::path tv2;

  void both_drivers_then_the_report();
};

// The twin beside run/: its own programs, and the drivers and the report copied into it.
class RealPrivateRunFolder : public RealRunFolder {
 protected:
  void SetUp() override { lay_out(TV2_PRIVATE_RUN_DIR, TV2_PRIVATE_RUN_PROGRAMS); }
};

void RealRunFolder::both_drivers_then_the_report() {
  std::vector<int64_t> rates;
  for (const char* variant : {"tm2", "tm1"}) {
    SCOPED_TRACE(variant);
    const ProcessRun driver = run(std::string("tv2") + variant);
    ASSERT_EQ(driver.status, 0) << driver.out << driver.err;
    EXPECT_EQ(driver.err, "");

    // One line: n, the sequential rate, the rate at 1 and at 2 threads; then an empty line.
    const std::string results = file_text(tv2 / (std::string("rv2") + variant + ".txt"));
    const size_t line_end = results.find('\n');
    ASSERT_NE(line_end, std::string::npos) << results;
    ASSERT_EQ(results.substr(line_end), "\n\n") << results;
    const std::vector<int64_t> line = numbers_of(results.substr(0, line_end));
    ASSERT_EQ(line.size(), 4u) << results;
    EXPECT_EQ(line[0], 100000);
    for (size_t k = 1; k < line.size(); ++k) EXPECT_GT(line[k], 0) << "rate " << k;

    // The tables show the same rates: iterations and rate; threads, iterations per thread, rate.
    const std::vector<std::vector<int64_t>> expected = {{100000, line[1]}, {1, 100000, line[2]}, {2, 50000, line[3]}};
    EXPECT_EQ(number_rows(driver.out), expected) << driver.out;
    rates.insert(rates.end(), line.begin() + 1, line.end());
  }

  const ProcessRun report = run("tv2report");
  ASSERT_EQ(report.status, 0) << report.out << report.err;
  for (int64_t rate : rates) EXPECT_TRUE(holds_number(report.out, rate)) << rate << " in\n" << report.out;

  if (!program_on_path("gnuplot", search_path()).empty()) {
    const ChartFiles chart = chart_files(tv2.string());
    for (const std::string* path : {&chart.png, &chart.svg}) {
      struct stat info;
      ASSERT_EQ(stat(path->c_str(), &info), 0) << *path;
      EXPECT_GT(info.st_size, 0) << *path;
    }
  }
}

TEST_F(RealRunFolder, BothDriversThenTheReport) { both_drivers_then_the_report(); }

TEST_F(RealPrivateRunFolder, BothDriversThenTheReport) { both_drivers_then_the_report(); }

}  // namespace

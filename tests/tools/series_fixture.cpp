/*
 * Writes small series with fixed rates into a test's run folder and cuts single sections out of a
 * report. The three-run series comes first: widening copies its members, and the clear series
 * replaces its lists and first five members but leaves startup.txt and any later members as they
 * are. The writers chain their results, so after a first failure nothing more is written and they
 * return false.
 */
#include "series_fixture.h"

#include <sys/stat.h>

#include <algorithm>

bool series_fixture_write(const ReportFolder& folder) {
  mkdir(report_folder_path(folder, "runs").c_str(), 0755);
  // Per member: "n seq t1 t4" for the passes 1000, 0 and 2000.
  const char* const tm1[] = {"1000 800 800 1000\n\n0 0 0 0\n\n2000 1000 0 3000\n\n",
                             "1000 810 790 1300\n\n0 0 0 0\n\n2000 1000 0 3100\n\n",
                             "1000 790 805 1200\n\n0 0 0 0\n\n2000 1000 900 3200\n\n"};
  // At 4 threads tm2 is above tm1 in every run of the 1000 pass and below it in the 2000 pass.
  // There the 1-thread rates of 0 are failed runs, all but tm1's third; in the pass of 0
  // iterations a 0 is no failure.
  const char* const tm2[] = {"1000 805 795 2000\n\n0 0 0 0\n\n2000 1000 0 1000\n\n",
                             "1000 800 800 2100\n\n0 0 0 0\n\n2000 1000 0 1000\n\n",
                             "1000 795 810 1900\n\n0 0 0 0\n\n2000 1000 0 1000\n\n"};
  bool ok = report_folder_write(folder, "runs/gencount.txt", "1 4\n") &&
            report_folder_write(folder, "runs/geninput.txt", "1000 0 2000\n") &&
            report_folder_write(folder, "runs/startup.txt", "rounds 51\nseq 25.000\ntm1 0.600\ntm2 0.700\n");
  for (int run = 0; run < 3; ++run) {
    std::string i = std::to_string(run + 1);
    ok = ok && report_folder_write(folder, "runs/rv2tm1." + i + ".txt", tm1[run]) &&
         report_folder_write(folder, "runs/rv2tm2." + i + ".txt", tm2[run]);
  }
  return ok;
}

bool series_fixture_widen(const ReportFolder& folder, const std::string& dir, int runs) {
  bool ok = true;
  for (const char* variant : {"tm1", "tm2"})
    for (int run = 4; run <= runs; ++run) {
      // Run 4 copies run 1, 5 copies 2, 6 copies 3 and 7 copies 1 again, so the source is always
      // an original.
      std::string from = dir + "/rv2" + variant + "." + std::to_string((run - 1) % 3 + 1) + ".txt";
      ok = ok && report_folder_write(folder, dir + "/rv2" + variant + "." + std::to_string(run) + ".txt",
                                     file_text(report_folder_path(folder, from)));
    }
  return ok;
}

bool series_fixture_clear(const ReportFolder& folder) {
  // Each row is "n seq t1 t4 t8" for one run. At 4 threads both drivers rank their rounds alike:
  // 1200 and 2000 are each the middle rate, 1300 and 2100 each the highest.
  const char* const tm1[] = {"1000 800 790 1200 900", "1000 810 800 1300 950", "1000 790 810 1000 1000",
                             "1000 805 795 1250 980", "1000 795 805 1100 1020"};
  const char* const tm2[] = {"1000 805 791 2000 500", "1000 800 801 2100 520", "1000 795 811 1900 540",
                             "1000 790 796 2050 560", "1000 810 806 1950 580"};
  bool ok = report_folder_write(folder, "runs/gencount.txt", "1 4 8\n") &&
            report_folder_write(folder, "runs/geninput.txt", "1000\n");
  for (int run = 0; run < 5; ++run) {
    std::string i = std::to_string(run + 1);
    ok = ok && report_folder_write(folder, "runs/rv2tm1." + i + ".txt", std::string(tm1[run]) + "\n\n") &&
         report_folder_write(folder, "runs/rv2tm2." + i + ".txt", std::string(tm2[run]) + "\n\n");
  }
  return ok;
}

std::vector<std::string> SeriesFolderTest::section(const std::string& out, const std::string& heading) {
  std::vector<std::string> lines = text_lines(out);
  auto start = std::find(lines.begin(), lines.end(), heading);
  if (start == lines.end()) return {};
  // The search starts after the heading, which may itself begin with "## ". A "### " line does not
  // end the section, and without a later heading it runs to the end.
  auto end = std::find_if(start + 1, lines.end(), [](const std::string& l) { return l.rfind("## ", 0) == 0; });
  return std::vector<std::string>(start, end);
}

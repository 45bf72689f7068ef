#include "ceiling_fixture.h"

#include <sys/stat.h>

// Per member, "n seq t1 t2 t4 t8":
//   tm1: seq 1000 in every run; 1 thread 1000, 990, 1010; 2 threads 1900; 4 threads 3600;
//        8 threads 3400, 3520, 3600 (median 3520)
//   tm2: seq 800, 810, 820 (a base of its own); 1 thread 1000; 2 threads 2000; 4 threads 3800;
//        8 threads 3920
bool private_own_lists_write(const ReportFolder& folder) {
  mkdir(report_folder_path(folder, "runs").c_str(), 0755);
  mkdir(report_folder_path(folder, "runs/private").c_str(), 0755);
  const char* const tm1[] = {"5000 1000 1000 1900 3600 3400\n\n", "5000 1000 990 1900 3600 3520\n\n",
                             "5000 1000 1010 1900 3600 3600\n\n"};
  const char* const tm2[] = {"5000 800 1000 2000 3800 3920\n\n", "5000 810 1000 2000 3800 3920\n\n",
                             "5000 820 1000 2000 3800 3920\n\n"};
  bool ok = report_folder_write(folder, "runs/private/gencount.txt", "1 2 4 8\n") &&
            report_folder_write(folder, "runs/private/geninput.txt", "5000\n");
  for (int run = 0; run < 3; ++run) {
    std::string i = std::to_string(run + 1);
    ok = ok && report_folder_write(folder, "runs/private/rv2tm1." + i + ".txt", tm1[run]) &&
         report_folder_write(folder, "runs/private/rv2tm2." + i + ".txt", tm2[run]);
  }
  return ok;
}

// The medians: 1000 at 1 process, 2000 (1900 to 2100) at 2, 4000 (3900 to 4100) at 4: over tm1's
// sequential median of 1000, speedups 1, 2 and 4; over tm2's of 810, 1.235, 2.469 and 4.938; over
// both drivers' (910), 1.099, 2.198 and 4.396. At 1000 iterations: 1000 at 1, and 2000, 2400, 3000
// at 4 (median 2400, noisy).
bool ceiling_fixture_write(const ReportFolder& folder, bool at_1000) {
  const char* const at_5000[] = {"5000 1 5000 1000\n5000 2 2500 2000\n5000 4 1250 4000\n",
                                 "5000 1 5000 1000\n5000 2 2500 1900\n5000 4 1250 3900\n",
                                 "5000 1 5000 1000\n5000 2 2500 2100\n5000 4 1250 4100\n"};
  const char* const at_1000_lines[] = {"1000 1 1000 1000\n1000 4 250 2000\n", "1000 1 1000 1000\n1000 4 250 2400\n",
                                       "1000 1 1000 1000\n1000 4 250 3000\n"};
  bool ok = true;
  for (int round = 0; round < 3; ++round)
    ok = ok && report_folder_write(
                   folder, "runs/private/ceiling." + std::to_string(round + 1) + ".txt",
                   std::string("tv2 ceiling 1\ncores 4\n") + (at_1000 ? at_1000_lines[round] : at_5000[round]));
  return ok;
}

#include "trace_fixture.h"

#include <sys/stat.h>

#include <string>

namespace {

struct TraceFile {
  const char* name;
  const char* text;
};

// Per file, what it gives (W wall, C chunk CPU, S the sequential loop per iteration):
const TraceFile trace_files[] = {
    // Shared seq, 1000 iterations: two runs, 0.9 + 1.1 ms of loop for 2000 iterations: 1 us each.
    {"shared.seq.1000.1.1.txt",
     "tv2 trace 1\ncommand ../seq/dry 1 1000\nlaunch_ns 0\nexit_ns 2000000\nrecords 1\n"
     "0 -1 500000 1400000 900000 3 3\n"},
    {"shared.seq.1000.1.2.txt",
     "tv2 trace 1\ncommand ../seq/dry 1 1000\nlaunch_ns 5000000\nexit_ns 7000000\nrecords 1\n"
     "0 -1 5400000 6500000 1100000 3 3\n"},
    // tm1, 4 x 250: W 10 ms, C 6 ms: busy 0.6, work 6, speedup 0.1; before the first chunk 2 ms,
    // a gap of 0.5 ms, 1.9 ms after the last: 44% with no chunk; chunk wall 8.6 ms: 30.2%
    // waiting; cores 0-3.
    {"shared.tm1.1000.4.1.txt",
     "tv2 trace 1\ncommand ../vorna2tm1/dry 4 250\nlaunch_ns 0\nexit_ns 10000000\nrecords 5\n"
     "0 -1 1000000 9500000 400000 0 0\n"
     "1 0 2000000 4000000 1500000 0 0\n"
     "2 0 2500000 4500000 1500000 1 1\n"
     "3 0 5000000 7000000 1500000 2 2\n"
     "4 0 5500000 8100000 1500000 2 3\n"},
    // tm2, 4 x 250, two runs alike: W 4 ms, C 12 ms: busy 3, work 12, speedup 0.25; 0.5 ms
    // before and after: 25% with no chunk; no waiting.
    {"shared.tm2.1000.4.1.txt",
     "tv2 trace 1\ncommand ../vorna2tm2/dry 4 250\nlaunch_ns 0\nexit_ns 4000000\nrecords 5\n"
     "0 -1 100000 3900000 100000 0 0\n"
     "1 0 500000 3500000 3000000 0 0\n"
     "2 0 500000 3500000 3000000 1 1\n"
     "3 0 500000 3500000 3000000 2 2\n"
     "4 0 500000 3500000 3000000 3 3\n"},
    {"shared.tm2.1000.4.2.txt",
     "tv2 trace 1\ncommand ../vorna2tm2/dry 4 250\nlaunch_ns 10000000\nexit_ns 14000000\nrecords 5\n"
     "0 -1 10100000 13900000 100000 0 0\n"
     "1 0 10500000 13500000 3000000 0 0\n"
     "2 0 10500000 13500000 3000000 1 1\n"
     "3 0 10500000 13500000 3000000 2 2\n"
     "4 0 10500000 13500000 3000000 3 3\n"},
    // tm1, 1 x 1000: W 1.4 ms, C 1 ms: busy 0.714, work 1, speedup 0.714; 0.2 ms before and after.
    {"shared.tm1.1000.1.1.txt",
     "tv2 trace 1\ncommand ../vorna2tm1/dry 1 1000\nlaunch_ns 0\nexit_ns 1400000\nrecords 2\n"
     "0 -1 100000 1350000 50000 5 5\n"
     "1 0 200000 1200000 1000000 5 5\n"},
    // tm2, 1 x 1000: W 1.25 ms, C 1.05 ms: busy 0.84, work 1.05, speedup 0.8.
    {"shared.tm2.1000.1.1.txt",
     "tv2 trace 1\ncommand ../vorna2tm2/dry 1 1000\nlaunch_ns 0\nexit_ns 1250000\nrecords 2\n"
     "0 -1 50000 1200000 50000 6 6\n"
     "1 0 100000 1150000 1050000 6 6\n"},
    // tm2, 4 x 500 of the 2000 pass: chunks of 800 ns, no sequential trace: busy 0.14, no work.
    {"shared.tm2.2000.4.1.txt",
     "tv2 trace 1\ncommand ../vorna2tm2/dry 4 500\nlaunch_ns 0\nexit_ns 20000\nrecords 5\n"
     "0 -1 500 19000 300 0 0\n"
     "1 0 1000 1800 700 0 0\n"
     "2 0 1100 1900 700 1 1\n"
     "3 0 1200 2000 700 2 2\n"
     "4 0 1300 2100 700 3 3\n"},
    // Private seq, 1000 iterations: 1 ms of loop: 1 us each.
    {"private.seq.1000.1.1.txt",
     "tv2 trace 1\ncommand ../seq/dry 1 1000\nlaunch_ns 0\nexit_ns 1500000\nrecords 1\n"
     "0 -1 200000 1200000 1000000 2 2\n"},
    // Private tm1, 4 x 250: W 0.5 ms, C 1 ms: busy 2, work 1, speedup 2.
    {"private.tm1.1000.4.1.txt",
     "tv2 trace 1\ncommand ../../run-private/vorna2tm1/dry 4 250\nlaunch_ns 0\nexit_ns 500000\nrecords 5\n"
     "0 -1 10000 490000 10000 0 0\n"
     "1 0 50000 300000 250000 0 0\n"
     "2 0 50000 300000 250000 1 1\n"
     "3 0 50000 300000 250000 2 2\n"
     "4 0 50000 300000 250000 3 3\n"},
    // Private tm2, 4 x 250: W 0.35 ms, C 1 ms: busy 2.86, work 1, speedup 2.86.
    {"private.tm2.1000.4.1.txt",
     "tv2 trace 1\ncommand ../../run-private/vorna2tm2/dry 4 250\nlaunch_ns 0\nexit_ns 350000\nrecords 5\n"
     "0 -1 10000 340000 10000 0 0\n"
     "1 0 50000 300000 250000 0 0\n"
     "2 0 50000 300000 250000 1 1\n"
     "3 0 50000 300000 250000 2 2\n"
     "4 0 50000 300000 250000 3 3\n"},
};

}  // namespace

bool traces_fixture_write(const ReportFolder& folder, bool with_private) {
  mkdir(report_folder_path(folder, "runs").c_str(), 0755);
  mkdir(report_folder_path(folder, "runs/traces").c_str(), 0755);
  bool ok = true;
  for (const TraceFile& file : trace_files) {
    if (!with_private && std::string(file.name).rfind("private.", 0) == 0) continue;
    ok = ok && report_folder_write(folder, std::string("runs/traces/") + file.name, file.text);
  }
  return ok;
}

bool private_fixture_write(const ReportFolder& folder) {
  mkdir(report_folder_path(folder, "runs").c_str(), 0755);
  mkdir(report_folder_path(folder, "runs/private").c_str(), 0755);
  // Per member: "n seq t1 t4" for the passes 1000, 0 and 2000. At 4 threads of the 1000 pass
  // every tm2 run beats every tm1 run.
  const char* const tm1[] = {"1000 1000 990 2000\n\n0 0 0 0\n\n2000 1000 1000 3900\n\n",
                             "1000 1010 1000 2100\n\n0 0 0 0\n\n2000 1000 1000 4000\n\n",
                             "1000 990 1010 1900\n\n0 0 0 0\n\n2000 1000 1000 4100\n\n"};
  const char* const tm2[] = {"1000 1000 1000 2800\n\n0 0 0 0\n\n2000 1000 1000 4000\n\n",
                             "1000 1000 990 2900\n\n0 0 0 0\n\n2000 1000 1000 4000\n\n",
                             "1000 1000 1005 2700\n\n0 0 0 0\n\n2000 1000 1000 4000\n\n"};
  bool ok = report_folder_write(folder, "runs/private/gencount.txt", "1 4\n") &&
            report_folder_write(folder, "runs/private/geninput.txt", "1000 0 2000\n");
  for (int run = 0; run < 3; ++run) {
    std::string i = std::to_string(run + 1);
    ok = ok && report_folder_write(folder, "runs/private/rv2tm1." + i + ".txt", tm1[run]) &&
         report_folder_write(folder, "runs/private/rv2tm2." + i + ".txt", tm2[run]);
  }
  return ok;
}

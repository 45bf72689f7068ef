// A throw-away run folder for the driver's end-to-end tests, laid out like the build's:
// <root>/tv2 (the driver's working folder), <root>/seq/dry, <root>/vorna2tm2/dry and
// <root>/vorna2tm1/dry, the last three being the fake child. Folders, files and waiting
// come from the test-support library; the start is the driver's own, with the
// descriptors, signals and umask each test asks for.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct RunFolder {
  std::string root;
};

// A new folder with a unique name under $TMPDIR (or /tmp); empty root on failure.
RunFolder run_folder_make();
void run_folder_remove(const RunFolder& folder);

// Paths relative to the root, e.g. "tv2/geninput.txt", "vorna2tm2/control".
std::string run_folder_path(const RunFolder& folder, const std::string& relative);
bool run_folder_write(const RunFolder& folder, const std::string& relative, const std::string& text);
std::optional<std::string> run_folder_read(const RunFolder& folder, const std::string& relative);
// The lines of a file, empty when it is missing.
std::vector<std::string> run_folder_lines(const RunFolder& folder, const std::string& relative);

struct DriverRun {
  bool exited = false;  // else killed by term_signal
  int status = -1;
  int term_signal = 0;
  std::string out;
  std::string err;
};

// How a driver is started. By default stdout and stderr go to files of their own in the
// root, SIGINT and SIGTERM are at their defaults and the umask is the test's own.
struct DriverStart {
  enum Output {
    OUTPUT_FILES,     // driver.out and driver.err
    OUTPUT_ONE_FILE,  // both into driver.out, as on one terminal
    OUTPUT_DEV_FULL,  // stdout to /dev/full, stderr to driver.err
    OUTPUT_CLOSED,    // stdout closed, stderr to driver.err
    OUTPUT_FD,        // stdout to stdout_fd, stderr to driver.err
  };
  Output output = OUTPUT_FILES;
  int stdout_fd = -1;
  bool stdin_closed = false;
  int umask_value = -1;  // -1: the test's own
  bool sigint_ignored = false;
  bool sigchld_ignored = false;
};

// Starts a driver program in <root>/tv2.
pid_t driver_start(const RunFolder& folder, const std::string& program, const DriverStart& how = {});
DriverRun driver_wait(const RunFolder& folder, pid_t pid);
DriverRun driver_run(const RunFolder& folder, const std::string& program, const DriverStart& how = {});

// Waits up to `seconds` for a line in a file of the folder; true when it came.
bool run_folder_wait_for_line(const RunFolder& folder, const std::string& relative, const std::string& line,
                              double seconds);

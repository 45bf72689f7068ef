// Stands in for the benchmark programs in the driver's end-to-end tests.
//
// Placed (by symlink) as <root>/seq/dry, <root>/vorna2tm2/dry and <root>/vorna2tm1/dry, and
// started by the driver from <root>/tv2, it appends its argument vector as one line to
// <root>/calls.log and its pid to <root>/pids.log, then follows <its folder>/control if there is
// one. Each control line is "<arg1> <arg2> <action> [<value>]", where an argument of * matches
// anything; the lines that match are done in order:
//   sleep <seconds>   print <text>   exit <status>   signal <number>
// With nothing else to do it exits 0.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void append_line(const std::string& file, const std::string& line) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) _exit(120);
  std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(121);
  close(fd);
}

bool matches(const std::string& pattern, const char* arg) {
  return pattern == "*" || (arg != nullptr && pattern == arg);
}

void pause_for(double seconds) {
  timespec span;
  span.tv_sec = static_cast<time_t>(seconds);
  span.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  while (nanosleep(&span, &span) != 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = folder_of(argv[0]);
  std::string call = argv[0];
  for (int i = 1; i < argc; ++i) call += std::string(" ") + argv[i];
  append_line(folder + "/../calls.log", call);
  append_line(folder + "/../pids.log", std::to_string(getpid()));

  const char* arg1 = argc > 1 ? argv[1] : nullptr;
  const char* arg2 = argc > 2 ? argv[2] : nullptr;
  std::ifstream control(folder + "/control");
  std::string line;
  while (std::getline(control, line)) {
    std::istringstream fields(line);
    std::string want1, want2, action;
    if (!(fields >> want1 >> want2 >> action)) continue;
    if (!matches(want1, arg1) || !matches(want2, arg2)) continue;
    std::string value;
    fields >> std::ws;
    std::getline(fields, value);
    if (action == "sleep") {
      pause_for(std::atof(value.c_str()));
    } else if (action == "print") {
      if (write(STDOUT_FILENO, value.data(), value.size()) < 0) return 122;
    } else if (action == "exit") {
      return std::atoi(value.c_str());
    } else if (action == "signal") {
      // Default action, so the driver sees a death by this signal.
      signal(std::atoi(value.c_str()), SIG_DFL);
      raise(std::atoi(value.c_str()));
    }
  }
  return 0;
}

// Stands in for the benchmark programs in the driver's end-to-end tests.
//
// Placed (by symlink) as <root>/seq/dry, <root>/vorna2tm2/dry and <root>/vorna2tm1/dry, and
// started by the driver from <root>/tv2, it appends its argument vector as one line to
// <root>/calls.log and its pid to <root>/pids.log, then follows <its folder>/control if there is
// one. Each control line is "<arg1> <arg2> <action> [<value>]", where an argument of * matches
// anything; the lines that match are done in order:
//   sleep <seconds>   print <text>   exit <status>   signal <number>
//   fds   (appends the target of every open descriptor above 2 to <root>/fds.log)
//   await <file>   (waits, up to 20 s, until <root>/<file> exists)
// With nothing else to do it exits 0.
//
// A SIGINT or SIGTERM that it has not inherited as ignored is logged to <root>/signals.log
// as "signal <number>"; 0.2 s later "ended <number>" follows and it dies by that signal, so
// a test can tell whether its driver waited for it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

char signals_log[PATH_MAX];

void log_signal_line(const char* what, int sig) {
  char line[32];
  int length = 0;
  for (const char* p = what; *p != '\0'; ++p) line[length++] = *p;
  line[length++] = ' ';
  if (sig >= 10) line[length++] = static_cast<char>('0' + sig / 10);
  line[length++] = static_cast<char>('0' + sig % 10);
  line[length++] = '\n';
  int fd = open(signals_log, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  (void)!write(fd, line, length);
  close(fd);
}

// Async-signal-safe calls only.
void on_stop_signal(int sig) {
  log_signal_line("signal", sig);
  timespec pause = {0, long{200} * 1000 * 1000};
  while (nanosleep(&pause, &pause) != 0) {
  }
  log_signal_line("ended", sig);
  signal(sig, SIG_DFL);
  raise(sig);
}

void log_stop_signals(const std::string& root) {
  snprintf(signals_log, sizeof signals_log, "%s/signals.log", root.c_str());
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction before = {};
    if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigfillset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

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

// The number a control line or a descriptor's name gives; a text that is no number ends the
// fake with a message and status 124, so that a typo in a test cannot pass for 0.
[[noreturn]] void not_a_number(const char* what, const char* text) {
  std::fprintf(stderr, "fake_child: %s \"%s\" is not a number\n", what, text);
  std::exit(124);
}

int int_of(const char* text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) not_a_number(what, text);
  return static_cast<int>(value);
}

double double_of(const char* text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0) not_a_number(what, text);
  return value;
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

// The targets of the descriptors above 2, one line each; the one that lists them is left out.
void log_descriptors(const std::string& file) {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) _exit(123);
  std::string lines;
  while (dirent* entry = readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    int fd = int_of(entry->d_name, "descriptor");
    if (fd <= 2 || fd == dirfd(fds)) continue;
    char target[PATH_MAX] = {};
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(link.c_str(), target, sizeof target - 1) < 0) continue;
    lines += std::to_string(fd) + " " + target + "\n";
  }
  closedir(fds);
  append_line(file, lines + "end");
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = folder_of(argv[0]);
  log_stop_signals(folder + "/..");
  std::string call = argv[0];
  for (int i = 1; i < argc; ++i) call += std::string(" ") + argv[i];
  // The pid first: a test that sees the call may need it.
  append_line(folder + "/../pids.log", std::to_string(getpid()));
  append_line(folder + "/../calls.log", call);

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
      pause_for(double_of(value.c_str(), "sleep"));
    } else if (action == "print") {
      if (write(STDOUT_FILENO, value.data(), value.size()) < 0) return 122;
    } else if (action == "exit") {
      return int_of(value.c_str(), "exit");
    } else if (action == "await") {
      std::string path = folder + "/../" + value;
      for (int tries = 0; tries < 2000 && access(path.c_str(), F_OK) != 0; ++tries) pause_for(0.01);
    } else if (action == "fds") {
      log_descriptors(folder + "/../fds.log");
    } else if (action == "signal") {
      // Default action, so the driver sees a death by this signal.
      const int sig = int_of(value.c_str(), "signal");
      signal(sig, SIG_DFL);
      raise(sig);
    }
  }
  return 0;
}

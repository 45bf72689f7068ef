/*
 * Turns a program's name into a runnable path by walking a colon-separated list, gets such a list
 * from the environment or the system, and runs a program as a child process with its script.
 */
#include "gnuplot_run.h"

#include "child_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

std::string program_on_path(const std::string& name, const std::string& path_list) {
  size_t start = 0;
  for (;;) {
    size_t colon = path_list.find(':', start);
    std::string dir = path_list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry means the current directory, as the shell takes it.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat info;
    // Directories can pass the X_OK test too, so only a regular file counts.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

std::string search_path() {
  const char* path = std::getenv("PATH");
  if (path) return path;
  // The first call only asks for the size, which counts the closing null; the resize below drops
  // it. Size 0 means no default, and the result is "".
  size_t size = confstr(_CS_PATH, nullptr, 0);
  std::string fallback(size, '\0');
  if (size > 0) confstr(_CS_PATH, fallback.data(), size);
  fallback.resize(std::strlen(fallback.c_str()));
  return fallback;
}

bool gnuplot_run(const std::string& program, const std::string& script, std::string* error, const std::string& dir,
                 double limit_s) {
  ChildProcess child;
  child.program = program;
  child.args = {script};
  child.stdout_to = STDERR_FILENO;
  child.dir = dir;
  child.limit_s = limit_s;
  return child_process_run(child, error);
}

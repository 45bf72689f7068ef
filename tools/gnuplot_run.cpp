/*
 * Finds a program along a colon-separated path list and runs it on one script as a child process,
 * waiting until it ends. An empty lookup result means not found, while a failed run returns false
 * with the reason in *error, so a caller can tell the two apart. The list comes from the
 * environment or, without one there, from the system's default.
 */
#include "gnuplot_run.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

std::string program_on_path(const std::string& name, const std::string& path_list) {
  size_t start = 0;
  for (;;) {
    size_t colon = path_list.find(':', start);
    std::string dir = path_list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry means the current directory, as the shell takes it.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat info;
    // A directory can carry the execute bit too, hence the regular-file test; stat follows links,
    // so a link to a program counts.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

std::string search_path() {
  const char* path = std::getenv("PATH");
  if (path) return path;
  // The size confstr gives includes the closing null, which the resize below cuts off.
  size_t size = confstr(_CS_PATH, nullptr, 0);
  std::string fallback(size, '\0');
  if (size > 0) confstr(_CS_PATH, fallback.data(), size);
  fallback.resize(std::strlen(fallback.c_str()));
  return fallback;
}

bool gnuplot_run(const std::string& program, const std::string& script, std::string* error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output joins standard error, so its messages stay out of the report on
  // standard output.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);

  std::string arg0 = program, arg1 = script;
  std::vector<char*> argv = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error number, so errno is not consulted here.
  int spawn_error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    *error = "cannot start " + program + ": " + std::strerror(spawn_error);
    return false;
  }

  int status = 0;
  // A signal can interrupt the wait, which then has to start again or the child would stay
  // unreaped.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = std::string("cannot wait for gnuplot: ") + std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    *error = program + " exited with status " + std::to_string(WEXITSTATUS(status));
  else
    *error = program + " was killed by signal " + std::to_string(WTERMSIG(status));
  return false;
}

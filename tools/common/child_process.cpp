/*
 * Starts one program with posix_spawn, blocks until it ends and turns its wait status into true or
 * an error text. Arguments reach the child unchanged, spaces and quotes included.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

bool child_process_run(const std::string& program, const std::vector<std::string>& args,
                       int stdout_to, const std::string& label, std::string* error) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so words must neither grow nor go away before
  // posix_spawn returns.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_to >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_to, STDOUT_FILENO);
  pid_t pid = 0;
  int spawn_error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    *error = "cannot start " + program + ": " + std::strerror(spawn_error);
    return false;
  }

  int status = 0;
  // A handled signal can interrupt waitpid while the child still runs; EINTR therefore waits
  // again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = "cannot wait for " + label + ": " + std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    *error = label + " exited with status " + std::to_string(WEXITSTATUS(status));
  else
    *error = label + " was killed by signal " + std::to_string(WTERMSIG(status));
  return false;
}

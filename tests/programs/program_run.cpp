#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ProgramRun run_program(const std::string& path, const std::vector<std::string>& args,
                       const std::string& folder) {
  ProgramRun run{-1, "", ""};
  const char* tmp = std::getenv("TMPDIR");
  std::string output = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/program_run.XXXXXX";
  if (mkdtemp(output.data()) == nullptr) {
    std::perror("mkdtemp");
    return run;
  }
  const std::string out_path = output + "/out";
  const std::string err_path = output + "/err";

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) {
    int wait_status = 0;
    if (waitpid(pid, &wait_status, 0) == pid) {
      if (WIFEXITED(wait_status)) {
        run.status = WEXITSTATUS(wait_status);
      } else if (WIFSIGNALED(wait_status)) {
        run.status = 128 + WTERMSIG(wait_status);
      }
    }
    run.out = read_file(out_path);
    run.err = read_file(err_path);
  }
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  rmdir(output.c_str());
  return run;
}

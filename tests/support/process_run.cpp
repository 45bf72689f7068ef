/*
 * Starts a program with posix_spawn, waits for it and gathers its output and its ending. A scratch
 * folder holds the files that serve as the child's standard streams; they are read back only after
 * process_wait has reaped the child, and every path that made the folder removes it. Failures
 * before or at the start come back as text in err, with started left false.
 */
#include "process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "temp_folder.h"
#include "text_file.h"

extern char** environ;

namespace {

// The caller's environment with the entries of replace put in place of theirs.
std::vector<std::string> environment_with(const std::vector<std::string>& replace) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& own : replace) {
      const size_t name_end = own.find('=');
      // Comparing through the '=' keeps a name from matching a longer one: A=1 drops A=0 but
      // leaves AB=0.
      if (name_end != std::string::npos && text.compare(0, name_end + 1, own, 0, name_end + 1) == 0) replaced = true;
    }
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), replace.begin(), replace.end());
  return entries;
}

// The pointers aim into texts, which must outlive them unchanged; the closing null marks the end
// for posix_spawn.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

void process_wait(pid_t pid, ProcessRun* run) {
  int status = 0;
  pid_t waited;
  // A signal handled meanwhile fails the wait with EINTR while the child is still unreaped, so it
  // is tried again.
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != pid) return;
  run->started = true;
  if (WIFEXITED(status)) {
    run->exited = true;
    run->status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run->term_signal = WTERMSIG(status);
  }
}

ProcessRun process_run(const std::string& program, const std::vector<std::string>& args, const ProcessStart& how) {
  ProcessRun run;
  const std::string scratch = temp_folder_make("tv2-process");
  if (scratch.empty()) {
    run.err = "cannot make a folder for the output of " + program + ": " + std::strerror(errno);
    return run;
  }
  const std::string out_path = scratch + "/out";
  const std::string err_path = scratch + "/err";
  std::string in_path = "/dev/null";
  if (how.stdin_text) {
    in_path = scratch + "/in";
    if (!file_write(in_path, *how.stdin_text)) {
      run.err = "cannot write the standard input of " + program;
      temp_folder_remove(scratch);
      return run;
    }
  }

  std::vector<std::string> arg_texts = {program};
  arg_texts.insert(arg_texts.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers_to(arg_texts);
  std::vector<std::string> env_texts = environment_with(how.env);
  std::vector<char*> envp = pointers_to(env_texts);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in_path.c_str(), O_RDONLY, 0);
  const std::string& stdout_to = how.stdout_path.empty() ? out_path : how.stdout_path;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in order, so a relative stdout_path is opened from the caller's folder, while
  // a relative program is looked up from the new one.
  if (!how.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, how.folder.c_str());
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    run.err = "cannot start " + program + ": " + std::strerror(error);
  } else {
    // The child is not reaped until process_wait, so the pid still belongs to it here even if it
    // has already ended.
    if (how.while_running) how.while_running(pid);
    process_wait(pid, &run);
    if (how.stdout_path.empty()) run.out = file_read(out_path).value_or("");
    run.err = file_read(err_path).value_or("");
  }
  temp_folder_remove(scratch);
  return run;
}

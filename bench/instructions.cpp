/*
 * Runs a program under callgrind, which writes its counts to a temporary file, and takes the total
 * from that file's summary line. The search of the PATH is separate, so a caller can leave the
 * counting out when valgrind is absent.
 */
#include "instructions.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "child_process.h"
#include "int_text.h"

bool valgrind_found() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/valgrind").c_str(), X_OK) == 0) return true;
  return false;
}

bool instructions_counted(const std::vector<std::string>& argv, int64_t* count, std::string* error) {
  char out[] = "/tmp/tv2-callgrind-XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) {
    *error = std::string("cannot make a file for callgrind's counts from ") + out;
    return false;
  }
  close(fd);
  ChildProcess child;
  child.program = "/bin/sh";
  // valgrind is found on the PATH by the shell; its own messages go to /dev/null.
  child.args = {"-c", "exec valgrind --tool=callgrind --callgrind-out-file=\"$0\" \"$@\" 2>/dev/null", out};
  // After the shell's -c text, the first argument becomes $0, here the counts file, and the rest
  // become "$@", so argv's words reach valgrind unsplit and need no quoting.
  child.args.insert(child.args.end(), argv.begin(), argv.end());
  child.label = "valgrind --tool=callgrind";
  for (const std::string& word : argv) child.label += " " + word;
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  child.stdout_to = null_fd;
  bool ok = child_process_run(child, error);
  if (null_fd >= 0) close(null_fd);
  bool found = false;
  std::ifstream in(out);
  // Stops at the first summary line that parses: "summary: 1234" loses its 9-character prefix and
  // gives 1234.
  for (std::string line; ok && !found && std::getline(in, line);)
    if (line.rfind("summary: ", 0) == 0) found = int_text_parse(line.substr(9), count);
  unlink(out);
  if (ok && !found) {
    *error = child.label + " gave no instruction count";
    ok = false;
  }
  return ok;
}

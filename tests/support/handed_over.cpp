/*
 * Walks this process's own descriptor table and keeps the entries that would survive an exec.
 */
#include "handed_over.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "int_text.h"

std::vector<std::string> handed_over() {
  std::vector<std::string> fds;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const std::string name = entry.path().filename().string();
    int fd = -1;
    if (!int_text_parse(name, &fd)) {
      ADD_FAILURE() << "/proc/self/fd/" << name << " is not a descriptor number";
      continue;
    }
    // One closed since it was listed gives -1 here and is left out.
    int flags = fcntl(fd, F_GETFD);
    if (fd > 2 && flags >= 0 && (flags & FD_CLOEXEC) == 0) fds.push_back(std::to_string(fd));
  }
  return fds;
}

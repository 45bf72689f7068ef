/*
 * Keeps two series out of one folder with a non-blocking flock on a file that also carries the
 * holder's pid. The lock decides who may run; the pid only serves the message shown to the one
 * refused.
 */
#include "runs_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "int_text.h"

bool runs_lock_take(std::string* error) {
  // Close-on-exec: a driver that outlived us must not keep the folder locked.
  int fd = open(runs_lock_name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // The file is opened without truncation, since at this point it may still hold the pid of a
  // running holder.
  if (fd < 0) {
    *error = std::string("cannot open ") + runs_lock_name + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    *error = std::string("cannot lock the folder: ") + runs_lock_name + " is not a regular file";
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because pread and close may change errno before it is tested.
    int code = errno;
    char text[32] = {};
    ssize_t got = pread(fd, text, sizeof text - 1, 0);
    close(fd);
    if (code != EWOULDBLOCK) {
      *error = std::string("cannot lock ") + runs_lock_name + ": " + std::strerror(code);
      return false;
    }
    std::string holder(text, got > 0 ? static_cast<size_t>(got) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    long pid = 0;
    *error = "another series is running in this folder (" +
             (int_text_parse(holder, &pid) && pid > 0 ? "tv2runs, pid " + holder : std::string("tv2runs")) +
             ", holding " + runs_lock_name + "); nothing was started";
    return false;
  }
  std::string pid = std::to_string(getpid()) + "\n";
  // Emptying the file first matters when the new pid is shorter: "99" written over "12345" would
  // otherwise leave digits of the old one behind.
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    *error = std::string("cannot write ") + runs_lock_name + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  // The descriptor stays open, and the lock held, until the process ends.
  return true;
}

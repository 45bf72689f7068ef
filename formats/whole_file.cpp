#include "whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

bool fail(const std::string& path, const std::string& doing, int code, std::string* error) {
  *error = "cannot " + doing + " " + path + ": " + std::strerror(code);
  return false;
}

}  // namespace

bool file_write(const std::string& path, const std::string& text, std::string* error) {
  std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(path, "write", errno, error);
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      int code = written < 0 ? errno : EIO;
      close(fd);
      std::remove(temp.c_str());
      return fail(path, "write", code, error);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (close(fd) != 0) {
    int code = errno;
    std::remove(temp.c_str());
    return fail(path, "write", code, error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int code = errno;
    std::remove(temp.c_str());
    return fail(path, "replace", code, error);
  }
  return true;
}

// With the system's own calls rather than a file stream: the benchmark programs write
// their traces through this file, and a stream would link the library's stream and locale
// set-up into them, some page faults more at every program start.
bool file_read(const std::string& path, std::string* text, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(path, "open", errno, error);
  std::string read_text;
  char block[65536];
  for (;;) {
    ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int code = errno;
      close(fd);
      return fail(path, "read", code, error);
    }
    if (got == 0) break;
    read_text.append(block, static_cast<size_t>(got));
  }
  close(fd);
  *text = std::move(read_text);
  return true;
}

#include "whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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

bool file_read(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(path, "open", errno, error);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    *error = "cannot read " + path;
    return false;
  }
  *text = buffer.str();
  return true;
}

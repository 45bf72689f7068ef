/*
 * Reads whole files within a size limit and replaces files by way of a temporary one. A write runs
 * in a fixed order: check the target, create the new file in the same folder, write, flush, close,
 * rename; a failure after the create removes the new file. A read opens without blocking, checks
 * the open descriptor, turns blocking back on and collects bytes until the end. Failures become
 * one message made of the path and the reason.
 */
#include "whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The code is a parameter because a close or unlink in between may have changed errno. The false
// result lets callers return the call itself.
bool fail(const std::string& path, const std::string& doing, int code, std::string* error) {
  *error = "cannot " + doing + " " + path + ": " + std::strerror(code);
  return false;
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// 16 hex digits nobody can guess; the clock and the pid only where the kernel gives no
// random bytes, which the exclusive create still makes safe, merely guessable.
std::string fresh_suffix() {
  // Keeps names apart when two calls of one process see the same clock value.
  static uint64_t counter = 0;
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    bits = static_cast<uint64_t>(now) * 0x9e3779b97f4a7c15ULL ^ static_cast<uint64_t>(getpid()) << 32 ^ ++counter;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

// A new file beside path, open for writing; -1 with errno set when none can be made.
int temporary_create(const std::string& path, std::string* temp) {
  // For runs/a.txt the folder part is runs/ and the new name is .a.txt. followed by 16 hex digits
  // and .tmp, at most 222 bytes. Staying in the folder keeps the rename within one file system.
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // Cut so that the name stays within the length a folder allows.
  std::string base = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 200);
  if (base.empty()) {
    errno = EISDIR;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = dir + "." + base + "." + fresh_suffix() + ".tmp";
    int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name already taken is worth another try; any other error returns with the errno of
    // open.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    // Nothing written would repeat the loop without progress, and there is no errno to report, so
    // one is set.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

std::string too_large_text() { return "larger than " + std::to_string(file_read_limit >> 20) + " MiB"; }

}  // namespace

int (*file_sync)(int fd) = fsync;

bool file_replaceable(const std::string& path, std::string* error) {
  struct stat info;
  // Nothing there, or a link to nothing: the rename makes a new entry.
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  *error = "cannot replace " + path + ": it is " + kind_of(info.st_mode) + ", not a regular file";
  return false;
}

bool file_write(const std::string& path, const std::string& text, std::string* error) {
  if (!file_replaceable(path, error)) return false;
  std::string temp;
  int fd = temporary_create(path, &temp);
  if (fd < 0) return fail(path, "write", errno, error);
  // Flushed before the rename: after a crash the rename may be on the disk before the data.
  bool written = write_all(fd, text) && file_sync(fd) == 0;
  // Kept before close and unlink can overwrite it; it has a meaning only if written is false.
  int code = errno;
  // close can report a late write error; an earlier failure keeps its own code.
  if (close(fd) != 0 && written) {
    written = false;
    code = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    return fail(path, "write", code, error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    code = errno;
    unlink(temp.c_str());
    return fail(path, "replace", code, error);
  }
  return true;
}

bool file_move(const std::string& from, const std::string& to, std::string* error) {
  if (!file_replaceable(to, error)) return false;
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

void file_remove_stale(const std::string& path) {
  struct stat info;
  // lstat looks at the link itself, so a link to a folder is removed and the folder stays.
  if (lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) unlink(path.c_str());
}

int file_open_read(const std::string& path, FileReadStatus* status, std::string* error) {
  // Not blocking in the open: a pipe with no writer must not hold the reader up.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int code = errno;
    fail(path, "open", code, error);
    *status = code == ENOENT ? FILE_READ_MISSING : FILE_READ_FAILED;
    return -1;
  }
  auto refuse = [&](const std::string& why) {
    close(fd);
    *error = "cannot read " + path + ": " + why;
    *status = FILE_READ_FAILED;
    return -1;
  };
  struct stat info;
  // Asked of the descriptor, not the path, so the answer is about the file that will be read even
  // if the path changes meanwhile.
  if (fstat(fd, &info) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return refuse(std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
    return refuse(std::string("it is ") + kind_of(info.st_mode) + ", not a regular file");
  // The size of a pipe says nothing of what will come through it, and a file may grow, so the read
  // loop checks the limit again.
  if (info.st_size > file_read_limit) return refuse(too_large_text());
  // With the flag left on, reading a pipe that is empty for the moment would fail with EAGAIN
  // instead of waiting.
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(std::strerror(errno));
  *status = FILE_READ_OK;
  return fd;
}

FileReadStatus file_read_status(const std::string& path, std::string* text, std::string* error) {
  FileReadStatus status = FILE_READ_OK;
  int fd = file_open_read(path, &status, error);
  if (fd < 0) return status;
  std::string read_text;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    std::string fault = got < 0 ? std::strerror(errno) : "";
    // Tested before the append, so the text held stays within the limit; a total equal to it still
    // passes.
    if (got > 0 && static_cast<long long>(read_text.size()) + got > file_read_limit) fault = too_large_text();
    if (!fault.empty()) {
      close(fd);
      *error = "cannot read " + path + ": " + fault;
      return FILE_READ_FAILED;
    }
    if (got == 0) break;
    read_text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  *text = std::move(read_text);
  return FILE_READ_OK;
}

bool file_read(const std::string& path, std::string* text, std::string* error) {
  return file_read_status(path, text, error) == FILE_READ_OK;
}

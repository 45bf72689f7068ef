// fd_list FILE: appends to FILE one line "<fd> <target>" for every open descriptor above 2,
// then "end". The tools' fake programs run it to show what reached them.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return 3;
  std::string lines;
  while (dirent* entry = readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || errno != 0) {
      std::fprintf(stderr, "fd_list: /proc/self/fd/%s is not a descriptor number\n", entry->d_name);
      return 6;
    }
    if (fd <= 2 || fd == dirfd(fds)) continue;
    char target[PATH_MAX] = {};
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(link.c_str(), target, sizeof target - 1) < 0) continue;
    lines += std::to_string(fd) + " " + target + "\n";
  }
  closedir(fds);
  lines += "end\n";
  int out = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) return 4;
  bool ok = write(out, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  return close(out) == 0 && ok ? 0 : 5;
}

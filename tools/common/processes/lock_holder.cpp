#include "lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>

pid_t lock_holder(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return 0;
  // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10955879 0 EOF"; a waiter's line has "->" after the
  // number, and is not a holder.
  char place[64];
  std::snprintf(place, sizeof place, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream words(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    if (!(words >> number >> kind >> mode >> access >> pid >> file)) continue;
    if (kind == "FLOCK" && file == place && pid > 0) return static_cast<pid_t>(pid);
  }
  return 0;
}

/*
 * Finds the first reason why a folder cannot run a series, testing the folder before its drivers.
 */
#include "runs_drivers.h"

#include <sys/stat.h>
#include <unistd.h>

#include "run_names.h"

bool program_there(const std::string& path) {
  struct stat info;
  // Folders can pass X_OK too, hence the test for a regular file; stat follows links.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string drivers_why_not(const std::string& dir) {
  struct stat info;
  if (stat(dir.c_str(), &info) != 0) return dir + " is not there";
  if (!S_ISDIR(info.st_mode)) return dir + " is not a folder";
  for (const RunVariant& variant : run_variants)
    if (!program_there(dir + "/" + variant.driver)) return dir + " holds no program " + variant.driver;
  return "";
}

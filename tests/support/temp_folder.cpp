/*
 * Makes uniquely named folders with mkdtemp and deletes whole trees.
 */
#include "temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

std::string temp_folder_make(const std::string& name) {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + name + "-XXXXXX";
  // mkdtemp fills in the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

void temp_folder_remove(const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(path, error);
}

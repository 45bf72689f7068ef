/*
 * Makes one new temporary folder and copies each program into it, handing a partly filled folder
 * to the removal function when a copy fails.
 */
#include "fresh_copies.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool fresh_copies_make(const std::vector<std::string>& programs, FreshCopies* copies, std::string* error) {
  copies->folder.clear();
  copies->paths.clear();
  // An empty TMPDIR counts as unset; otherwise the folder would be made directly under the root.
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tv2-copies-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a folder for the programs' copies from " + pattern;
    return false;
  }
  copies->folder = pattern;
  for (size_t k = 0; k < programs.size(); ++k) {
    const fs::path source(programs[k]);
    // A numbered subfolder keeps programs with equal file names apart: a/run and b/run become
    // 0/run and 1/run.
    const fs::path place = fs::path(copies->folder) / std::to_string(k);
    const fs::path copy = place / source.filename();
    std::error_code failed;
    fs::create_directory(place, failed);
    if (!failed) fs::copy_file(source, copy, failed);
    if (failed) {
      *error = "cannot copy " + programs[k] + " to " + copy.string() + ": " + failed.message();
      fresh_copies_remove(copies);
      return false;
    }
    copies->paths.push_back(copy.string());
  }
  return true;
}

void fresh_copies_remove(FreshCopies* copies) {
  // Without a folder there is nothing to delete, so a second call is harmless.
  if (!copies->folder.empty()) {
    std::error_code ignored;
    fs::remove_all(copies->folder, ignored);
  }
  copies->folder.clear();
  copies->paths.clear();
}

/*
 * Loads the before and after matrices and then the pair files through one helper that tells apart
 * a path that is absent, unreadable or read. A failure is reported and remembered, but the
 * remaining files are still tried.
 */
#include "transfers_input.h"

#include <filesystem>

#include "run_names.h"

namespace {

bool matrix_input(const std::string& path, bool* has, TransferMatrix* matrix, std::ostream& err) {
  std::error_code code;
  // symlink_status does not follow links, so a dangling link counts as present and is reported by
  // the read instead of passing as absent.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, code))) return true;
  std::string error;
  if (!transfers_read(path, matrix, &error)) {
    err << "tv2report: " << error << "; the report goes on without it\n";
    return false;
  }
  *has = true;
  return true;
}

}  // namespace

bool transfers_input(const std::string& series_dir, TransfersInput* input, std::ostream& err) {
  *input = TransfersInput();
  const bool before =
      matrix_input(series_dir + "/" + series_transfers_before_name, &input->has_before, &input->before, err);
  const bool after =
      matrix_input(series_dir + "/" + series_transfers_after_name, &input->has_after, &input->after, err);
  bool pairs = true;
  std::error_code code;
  // With the error code overload a missing folder yields no entries instead of throwing, so pairs
  // stays true.
  for (const auto& entry : std::filesystem::directory_iterator(series_dir + "/" + series_pairs_dir_name, code)) {
    const std::string name = entry.path().filename().string();
    TransferMatrix pair;
    bool has = false;
    pairs &= matrix_input(entry.path().string(), &has, &pair, err);
    if (has) input->pairs[name] = pair;
  }
  return before && after && pairs;
}

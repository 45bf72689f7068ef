/*
 * Turns the variants' separate lists of results lines into passes by position, and stops at the
 * first position where the iteration counts differ.
 */
#include "passes.h"

#include <algorithm>

bool passes_merge(const std::vector<VariantResults>& variants, std::vector<Pass>* passes,
                  std::string* error) {
  // The longest list sets the number of passes: with 3 and 2 lines, the third pass holds one line
  // and one null.
  size_t count = 0;
  for (const VariantResults& v : variants) count = std::max(count, v.lines.size());

  passes->clear();
  for (size_t i = 0; i < count; ++i) {
    Pass pass;
    const VariantResults* first = nullptr;
    for (const VariantResults& v : variants) {
      const ResultsLine* line = i < v.lines.size() ? &v.lines[i] : nullptr;
      // Pushed even when null, so that line[v] keeps matching variants[v].
      pass.line.push_back(line);
      if (!line) continue;
      if (!first) {
        first = &v;
        pass.n = line->n;
      } else if (line->n != pass.n) {
        const ResultsLine& other = first->lines[i];
        *error = first->path + ":" + std::to_string(other.line_number) + " has iteration count " +
                 std::to_string(other.n) + " but " + v.path + ":" + std::to_string(line->line_number) +
                 " has " + std::to_string(line->n) + "; the two files come from different lists";
        return false;
      }
    }
    passes->push_back(pass);
  }
  return true;
}

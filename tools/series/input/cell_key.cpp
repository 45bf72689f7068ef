/*
 * Numbers, compares and looks up cells through one tuple, so that matching and the index cannot
 * disagree on what makes two cells the same.
 */
#include "cell_key.h"

namespace {

using KeyTuple = CellIndex::key_type;

KeyTuple tuple_of(const CellKey& key, int occurrence) {
  return {key.variant, key.state, key.n, key.seq, key.seq ? 0 : key.threads, occurrence};
}

}  // namespace

void cell_keys_number(const std::vector<CellKey*>& keys) {
  // Occurrence 0 goes into every tuple, so old numbers play no part: three equal keys get 0, 1 and
  // 2.
  std::map<KeyTuple, int> seen;
  for (CellKey* key : keys) key->occurrence = seen[tuple_of(*key, 0)]++;
}

bool cell_keys_match(const CellKey& a, const CellKey& b) {
  return tuple_of(a, a.occurrence) == tuple_of(b, b.occurrence);
}

CellIndex cell_index_make(const std::vector<const CellKey*>& keys) {
  CellIndex index;
  for (size_t i = 0; i < keys.size(); ++i) index.emplace(tuple_of(*keys[i], keys[i]->occurrence), i);
  return index;
}

int cell_index_find(const CellIndex& index, const CellKey& key) {
  auto found = index.find(tuple_of(key, key.occurrence));
  return found == index.end() ? -1 : static_cast<int>(found->second);
}

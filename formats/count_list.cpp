#include "count_list.h"

#include <charconv>

CountStatus count_read(std::istream& in, int32_t* value, std::string* token) {
  std::string text;
  if (!(in >> text)) return COUNT_END;
  // from_chars takes no '+', so a '+' is stripped first; "+-5" then stays bad.
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  int32_t parsed = 0;
  auto [end, ec] = std::from_chars(first, last, parsed, 10);
  if (ec != std::errc() || end != last || (first != text.data() && *first == '-')) {
    *token = text;
    return COUNT_BAD;
  }
  *value = parsed;
  return COUNT_OK;
}

CountList count_list_read(std::istream& in) {
  CountList list;
  for (;;) {
    int32_t value = 0;
    CountStatus status = count_read(in, &value, &list.bad_token);
    if (status == COUNT_END) return list;
    if (status == COUNT_BAD) {
      list.ended_early = true;
      return list;
    }
    list.counts.push_back(value);
  }
}

std::vector<int32_t> count_list_runs(const std::vector<int32_t>& counts) {
  std::vector<int32_t> runs;
  for (int32_t count : counts)
    if (runs.empty() || runs.back() != count) runs.push_back(count);
  return runs;
}

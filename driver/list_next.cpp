/*
 * Turns what a CountReader reports into list outcomes, and adds a line to the pass's messages for
 * a failed open, a failed read or a bad token. A caller opens the list, steps it while LIST_COUNT
 * comes back, then closes it.
 */
#include "list_next.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shown_text.h"

namespace {

std::string file_failure(const DriverList& list, const char* doing, int error) {
  return std::string(list.driver_name) + ": " + list.name + ": cannot " + doing + ": " + strerror(error);
}

}  // namespace

ListOpen list_open(DriverList* list, PassMessages* messages) {
  if (count_reader_open(&list->reader, list->name)) return LIST_OPENED;
  // Absence adds no message; the caller decides whether it matters.
  if (errno == ENOENT) return LIST_ABSENT;
  messages_add(messages, file_failure(*list, "open", errno));
  return LIST_UNREADABLE;
}

void list_close(DriverList* list) { count_reader_close(&list->reader); }

ListStep list_next(DriverList* list, int32_t* value, PassMessages* messages) {
  CountToken token;
  switch (count_read(&list->reader, value, &token)) {
    case COUNT_OK: return LIST_COUNT;
    case COUNT_END: return LIST_END;
    case COUNT_BAD:
      // Opening the list again leaves warned set, so a later pass meeting the same token ends
      // quietly.
      if (!list->warned) {
        list->warned = true;
        messages_add(messages, std::string(list->driver_name) + ": " + list->name + ": the list ends at \"" +
                                   text_shown(std::string_view(token.bytes, token.length)) + "\"" +
                                   (token.cut ? " (its first " + std::to_string(COUNT_TOKEN_SHOWN) + " bytes)" : "") +
                                   ", which is not a 32-bit integer");
      }
      return LIST_END;
    // The reader keeps the errno of its failed read, so later calls cannot blur it.
    case COUNT_ERROR: messages_add(messages, file_failure(*list, "read", list->reader.error)); return LIST_FAILED;
  }
  return LIST_FAILED;
}

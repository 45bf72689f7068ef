/*
 * Lines gather in one string, which messages_write_at_stop passes straight to write(2);
 * messages_write only puts a console flush before it.
 */
#include "pass_messages.h"

#include <unistd.h>

#include <cerrno>

#include "console.h"

void messages_add(PassMessages* messages, const std::string& line) {
  messages->text += line;
  messages->text += '\n';
}

void messages_write(PassMessages* messages) {
  if (messages->text.empty()) return;
  console_flush();
  messages_write_at_stop(messages);
}

void messages_write_at_stop(PassMessages* messages) {
  const char* data = messages->text.data();
  size_t left = messages->text.size();
  while (left > 0) {
    ssize_t written = write(STDERR_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // standard error cannot be written: nowhere left to say so
    // A short write moves on: 30 of 100 bytes taken leaves 70 for the next turn.
    data += written;
    left -= static_cast<size_t>(written);
  }
  messages->text.clear();
}

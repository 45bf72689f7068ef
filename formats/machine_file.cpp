/*
 * Writes a machine's description as named lines, reads it back and compares two of them.
 * machine_read has each line checked by line_fault, which stores the value in a local Machine and
 * marks the name in seen; the marks then show which names are missing. The lines may come in any
 * order, but each name must appear exactly once.
 */
#include "machine_file.h"

#include <iterator>

#include "int_text.h"
#include "line_file.h"
#include "shown_text.h"
#include "text_split.h"
#include "whole_file.h"

namespace {

constexpr const char* machine_keys[] = {"cpu", "cores", "compiler", "flags"};

// As unsigned char, bytes from 0x80 up, such as those of UTF-8 text, do not turn negative and pass
// for control bytes.
bool has_control_byte(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string cores_fault(const std::string& value, Machine* machine) {
  std::vector<std::string> words = text_split(value, ' ');
  int usable = 0, online = 0;
  // "2 15" gives 2 usable and 15 online; "16 15" is refused, as more cores would be usable than
  // online.
  if (words.size() != 2 || !int_text_parse_plain(words[0], &usable) || !int_text_parse_plain(words[1], &online) ||
      usable < 1 || online < usable)
    return "expected the cores usable and the cores online, 1 <= usable <= online, not " + text_quoted(value);
  machine->usable = usable;
  machine->online = online;
  return "";
}

std::string line_fault(const std::string& text, Machine* machine, bool* seen) {
  const size_t space = text.find(' ');
  // Without a space the key is the whole line and the value is empty, which only flags accepts.
  const std::string key = text.substr(0, space), value = space == std::string::npos ? "" : text.substr(space + 1);
  size_t k = 0;
  while (k < std::size(machine_keys) && key != machine_keys[k]) ++k;
  if (k == std::size(machine_keys)) return "unknown name " + text_quoted(key);
  if (seen[k]) return "'" + key + "' given twice";
  seen[k] = true;
  if (has_control_byte(value)) return "a control byte in " + text_quoted(value);
  if (key == "cores") return cores_fault(value, machine);
  if (value.empty() && key != "flags") return "no value for '" + key + "'";
  (key == "cpu" ? machine->cpu : key == "compiler" ? machine->compiler : machine->flags) = value;
  return "";
}

}  // namespace

bool machine_write(const std::string& path, const Machine& machine, std::string* error) {
  // Checked before the file is written: a line feed inside a value would split its line in two,
  // and the text would not read back as the same machine.
  for (const std::string* text : {&machine.cpu, &machine.compiler, &machine.flags})
    if (has_control_byte(*text)) {
      *error = "cannot write " + path + ": a control byte in " + text_quoted(*text);
      return false;
    }
  return file_write(path,
                    "cpu " + machine.cpu + "\ncores " + std::to_string(machine.usable) + " " +
                        std::to_string(machine.online) + "\ncompiler " + machine.compiler + "\nflags " + machine.flags +
                        "\n",
                    error);
}

bool machine_read(const std::string& path, Machine* machine, std::string* error) {
  Machine read;
  bool seen[std::size(machine_keys)] = {};
  if (!line_file_read(
          path, [&](const std::string& text) { return line_fault(text, &read, seen); }, error))
    return false;
  for (size_t k = 0; k < std::size(machine_keys); ++k)
    if (!seen[k]) {
      *error = path + ": no '" + machine_keys[k] + "' line";
      return false;
    }
  *machine = read;
  return true;
}

// Texts compare byte for byte, so the same flags in another order count as a different machine.
bool machine_same(const Machine& a, const Machine& b) {
  return a.cpu == b.cpu && a.usable == b.usable && a.online == b.online && a.compiler == b.compiler &&
         a.flags == b.flags;
}

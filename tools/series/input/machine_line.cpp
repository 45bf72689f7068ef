/*
 * Describes the machine in one line: processor, cores, compiler and flags. machine_now gathers the
 * parts from /proc/cpuinfo, the cpu counts and the build's macros, and machine_line_format joins
 * them, also for a Machine that came from elsewhere.
 */
#include "machine_line.h"

#include <algorithm>
#include <fstream>

#include "cpu_count.h"
#include "figure_text.h"

namespace {

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Drops leading spaces, since out is still empty, and leaves at most one at the end for pop_back.
// Tabs inside the text stay.
std::string collapsed_spaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string cpu_model_read(std::istream& cpuinfo) {
  // x86 says "model name"; other architectures use one of the later keys.
  const char* keys[] = {"model name", "Processor", "cpu model", "cpu"};
  // One slot per key, so the order of keys decides and not the order of lines in the file. Each
  // slot keeps its first value that is not empty.
  std::string found[std::size(keys)];
  std::string text;
  while (std::getline(cpuinfo, text)) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) continue;
    std::string key = trimmed(text.substr(0, colon));
    std::string value = trimmed(text.substr(colon + 1));
    for (size_t k = 0; k < std::size(keys); ++k)
      if (key == keys[k] && found[k].empty()) found[k] = value;
  }
  for (const std::string& model : found)
    if (!model.empty()) return model;
  return "unknown processor";
}

std::string machine_line_format(const std::string& cpu_model, int usable, int online, const std::string& compiler,
                                const std::string& flags) {
  // A run under taskset or a cpuset must not read as one on the whole machine.
  std::string cores = usable < online ? std::to_string(usable) + " of " + std::to_string(online) + " cores usable"
                                      : count_text(usable, "core", "cores");
  std::string line = cpu_model + ", " + cores + "; ";
  line += compiler;
  // Tidied here too, because a Machine read from a baseline holds its flags just as the file had
  // them.
  std::string shown_flags = collapsed_spaces(trimmed(flags));
  line += shown_flags.empty() ? ", no flags" : ", flags " + shown_flags;
  return line;
}

std::string machine_line_format(const Machine& machine) {
  return machine_line_format(machine.cpu, machine.usable, machine.online, machine.compiler, machine.flags);
}

Machine machine_now() {
  Machine machine;
  std::ifstream cpuinfo("/proc/cpuinfo");
  machine.cpu = cpu_model_read(cpuinfo);
  machine.usable = cpus_usable();
  // Keeps online from falling below usable, which the baseline reader would refuse when it reads
  // such a machine back.
  machine.online = std::max(cpus_online(), machine.usable);
  machine.compiler = std::string(TV2_CXX_COMPILER_ID) + " " + TV2_CXX_COMPILER_VERSION;
  machine.flags =
      collapsed_spaces(trimmed(std::string(TV2_CXX_FLAGS) + " " + TV2_CXX_FLAGS_CONFIG + " " + TV2_CXX_OPTIONS));
  return machine;
}

std::string machine_line() { return machine_line_format(machine_now()); }

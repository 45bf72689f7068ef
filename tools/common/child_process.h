// Running one program as a child and waiting for it, without a shell in between.
#pragma once

#include <string>
#include <vector>

// Runs program with args (after argv[0], which is the program) and waits for it.
// stdout_to, when not -1, is a descriptor that becomes the child's standard output.
// True when it exited 0; otherwise *error says what happened, naming it by label.
bool child_process_run(const std::string& program, const std::vector<std::string>& args,
                       int stdout_to, const std::string& label, std::string* error);

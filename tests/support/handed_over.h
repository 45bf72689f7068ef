// The descriptors a child inherits from the test itself.
#pragma once

#include <string>
#include <vector>

// The descriptors above 2 this process has open without close-on-exec, as decimal names:
// what any child inherits from the test, and so the only ones a child may show besides 0,
// 1 and 2. A name in /proc/self/fd that is not a number is a test failure.
std::vector<std::string> handed_over();

// Whether a folder can run a series' drivers: the test tv2runs makes of its private twin's folder
// and of another build's before it runs anything there.
#pragma once

#include <string>

// Why the drivers' folder (laid out as run/tv2) cannot run a series: that it is not there, is not
// a folder, or holds no program tv2tm2 or tv2tm1; "" when it can.
std::string drivers_why_not(const std::string& dir);

// Whether path is a regular file this process may run.
bool program_there(const std::string& path);

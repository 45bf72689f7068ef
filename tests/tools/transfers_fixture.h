// Transfer matrices for the kept main jobs' 15 CPUs (transfers_file.h): a line moves fast
// between neighbours (0-1, 1-2, ...) in 45 ns, slowly otherwise in 215 ns; after the traced
// runs 7 to 8 took 47 ns. With the traces of tests/tools/fixtures/main-job, tm1's 2-thread run
// is on a fast pair (7-8, 45.5 ns for the mean of both matrices) and tm2's on a slow one (3-6).
#pragma once

#include <string>

std::string transfers_fixture_text(bool after);

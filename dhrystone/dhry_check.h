#pragma once

#include <cstdint>
#include <cstdio>

// Compares the shared variables with the state after dhry_setup() and `iterations`
// iterations of the main loop in all, however they were spread over workers. Writes one
// line per variable that differs, "<name> is <value>, expected <value>", to out and
// returns false if any did. iterations >= 0.
bool dhry_check_final_state(int64_t iterations, FILE* out);

#pragma once

#include <cstdint>

// The benchmark's main loop, run iterations times on the loop variables of one caller.
void dhry_main_loop(int64_t iterations);

// The region's shared variables. The program sets them before the region starts and the
// workers only read them (list at every bound test), so each starts a cache line of its own.
#include "dry_Loop2.h"

alignas(64) int32_t loop_cntrl;
alignas(64) int32_t list;
alignas(64) uint32_t dry_Loop2_data;

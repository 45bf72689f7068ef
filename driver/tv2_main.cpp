// The comparison driver; built once per runtime variant (TV2_VARIANT names its record).
#include "run_loop.h"
#include "settings.h"

#ifndef TV2_VARIANT
#error "TV2_VARIANT must name a DriverVariant record, e.g. variant_tm2"
#endif

int main() { return run_loop(TV2_VARIANT); }

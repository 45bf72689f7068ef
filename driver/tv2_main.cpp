// The comparison driver; built once per runtime variant (TV2_VARIANT names its record).
#include "run_loop.h"
#include "settings.h"
#include "signals.h"
#include "standard_fds.h"

#ifndef TV2_VARIANT
#error "TV2_VARIANT must name a DriverVariant record, e.g. variant_tm2"
#endif

int main() {
  standard_fds_hold();
  signals_start();
  int status = run_loop(TV2_VARIANT);
  // Stopped by SIGINT or SIGTERM, with every finished pass kept: ends by the same signal.
  signals_end_if_stopped();
  return status;
}

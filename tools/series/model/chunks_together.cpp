/*
 * Bounds from below the share of CPU time two chunks spent running together.
 */
#include "chunks_together.h"

#include <algorithm>
#include <vector>

double chunks_together_share(const Trace& trace) {
  const std::vector<const TraceRecord*> chunks = trace_chunks(trace);
  if (chunks.size() != 2) return 0;
  const TraceRecord &a = *chunks[0], &b = *chunks[1];
  const double cpu = static_cast<double>(a.cpu_ns) + static_cast<double>(b.cpu_ns);
  if (cpu <= 0) return 0;
  auto waited = [](const TraceRecord& r) {
    return std::max<double>(0, static_cast<double>(r.end_ns - r.begin_ns - r.cpu_ns));
  };
  const double overlap =
      std::max<double>(0, static_cast<double>(std::min(a.end_ns, b.end_ns) - std::max(a.begin_ns, b.begin_ns)));
  // Spans both 0 to 100 with 90 of CPU each wait 10 each: 100 - 10 - 10 = 80, and 160 / 180 is
  // 0.89.
  const double both = std::max<double>(0, overlap - waited(a) - waited(b));
  return std::min(1.0, 2 * both / cpu);
}

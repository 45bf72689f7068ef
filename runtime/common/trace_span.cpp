// vorna_trace_span_begin/end: the runtime's span clocks for a program's own span.
#include "trace_span.h"

void vorna_trace_span_begin(vorna_trace_record* record) { vorna::span_begin(record); }

void vorna_trace_span_end(vorna_trace_record* record) { vorna::span_end(record); }

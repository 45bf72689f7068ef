/* The region and the runtime as a C program sees them: both headers compile as C11 and
   every name of their interface links with C linkage. Built once per runtime variant. */
#include <stdint.h>
#include <stdio.h>

#include "dry_Loop2.h"
#include "vorna.h"
#include "vorna_trace.h"

int32_t __NUMTHREADS_dry = 1;

static int failures = 0;

static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* The region entry on a runtime thread; the argument is its task id. */
static void* region_start(void* task) {
  dry_Loop2((int32_t)(intptr_t)task);
  return NULL;
}

int main(void) {
  /* Five empty chunks, two at a time: the region's own work, without the benchmark's
     set-up, which is C++. */
  loop_cntrl = 5;
  list = 0;
  dry_Loop2_data = 7;
  __NUMTHREADS_dry = 2;

  /* The region's thread and its five chunks, recorded. */
  expect(vorna_trace_on(6) == VORNA_OK, "tracing is switched on");
  int32_t task = 0;
  expect(vorna_table_create(&task, 3) == VORNA_OK, "the task entry is created");
  vorna_thread_t region = 0;
  int rc = vorna_thread_spawn(&region, region_start, (void*)(intptr_t)task);
  expect(rc == VORNA_OK, vorna_error_msg(rc));
  if (rc == VORNA_OK) {
    expect(vorna_table_wait_completed(task) == VORNA_OK, "the region completes its task");
    expect(vorna_thread_join(&region) == VORNA_OK, "the region thread is joined");
    void* result = NULL;
    expect(vorna_thread_result(&region, &result) == VORNA_OK, "the region thread has a result");
    /* Created with 3 successors, one taken off by the region before its notify. */
    expect(result == (void*)(intptr_t)2, "the region ends its thread with notify's value, 2");
    expect(vorna_thread_destroy(&region) == VORNA_OK, "the region thread is released");
    int64_t recorded = 0;
    int64_t dropped = 0;
    vorna_trace_off(&recorded, &dropped);
    expect(recorded == 6 && dropped == 0, "the region thread and five chunks are recorded");
    vorna_trace_record chunk;
    expect(vorna_trace_get(5, &chunk) == VORNA_OK && chunk.parent == 0, "a chunk's parent is the region thread");
  }
  /* The chunk worker called by name on zeroed storage larger than a chunk record: chunk 0,
     and with list 0 it runs no iteration. */
  _Alignas(16) unsigned char record[256] = {0};
  expect(fb_dry_Loop2(record) == NULL, "the chunk worker runs an empty chunk and returns null");
  if (failures == 0) printf("region and runtime linked from C: passed\n");
  return failures == 0 ? 0 : 1;
}

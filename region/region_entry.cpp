// dry_Loop2: runs the loop_cntrl chunks on runtime threads, at most __NUMTHREADS_dry
// outstanding at once, joined in start order, then reports completion to the task table.
#include "dry_Loop2.h"

#include "chunk_record.h"
#include "vorna.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The loop body's private variables as the region holds them; they start defined so
// that every worker's Str1Priv is a terminated text.
struct LoopPrivates {
  int32_t LoopIndex = 0;
  int32_t IntPriv1 = 0;
  int32_t IntPriv2 = 0;
  int32_t IntPriv3 = 0;
  int32_t EnumPriv = 0;
  char Str1Priv[CHUNK_TEXT_SIZE] = "DHRYSTONE PROGRAM, 1'ST STRING";
  char Str2Priv[CHUNK_TEXT_SIZE] = {};
  char Char1Priv = 0;
  char Char2Priv = 0;
};

void fill_record(ChunkRecord* record, uint32_t region_data, int32_t chunk, const LoopPrivates& priv) {
  record->RegionData = region_data;
  record->ChunkIndex = chunk;
  record->LoopIndex = priv.LoopIndex;
  record->IntPriv1 = priv.IntPriv1;
  record->IntPriv2 = priv.IntPriv2;
  record->IntPriv3 = priv.IntPriv3;
  record->EnumPriv = priv.EnumPriv;
  memcpy(record->Str1Priv, priv.Str1Priv, CHUNK_TEXT_SIZE);
  memcpy(record->Str2Priv, priv.Str2Priv, CHUNK_TEXT_SIZE);
  record->Char1Priv = priv.Char1Priv;
  record->Char2Priv = priv.Char2Priv;
}

// Joins and releases the outstanding slots [joined, started) in slot order. A start
// failure drains the same way, so a runtime with bounded handles gets them all back.
void drain(vorna_thread_t* handles, int32_t joined, int32_t started) {
  for (int32_t k = joined; k < started; ++k) {
    vorna_thread_join(&handles[k]);
    vorna_thread_destroy(&handles[k]);
  }
}

}  // namespace

void dry_Loop2(int32_t task_id) {
  const uint32_t region_data = dry_Loop2_data;
  const int32_t count = loop_cntrl > 0 ? loop_cntrl : 0;
  const size_t slots = static_cast<size_t>(count);
  LoopPrivates priv;

  // At least one element each, so that no chunks is never mistaken for a failed allocation.
  auto* handles = static_cast<vorna_thread_t*>(malloc((slots ? slots : 1) * sizeof(vorna_thread_t)));
  if (handles == nullptr) {
    perror("Cannot allocate threads");
    exit(255);
  }
  // The array holds one pointer per chunk, so its element is a pointer by design.
  // NOLINTNEXTLINE(bugprone-sizeof-expression)
  ChunkRecord** records = static_cast<ChunkRecord**>(malloc((slots ? slots : 1) * sizeof *records));
  if (records == nullptr) {
    perror("Cannot allocate data");
    exit(1);
  }
  for (size_t k = 0; k < slots; ++k) {
    records[k] = static_cast<ChunkRecord*>(malloc(sizeof(ChunkRecord)));
    if (records[k] == nullptr) {
      perror("Cannot allocate data");
      exit(1);
    }
  }

  int32_t started = 0;
  int32_t joined = 0;
  for (int32_t k = 0; k < loop_cntrl; ++k) {
    fill_record(records[k], region_data, k, priv);
    int rc = vorna_thread_spawn(&handles[k], fb_dry_Loop2, records[k]);
    if (rc != 0) {
      drain(handles, joined, started);
      joined = started;
      rc = vorna_thread_spawn(&handles[k], fb_dry_Loop2, records[k]);
      if (rc != 0) {
        fprintf(stderr, "%s\n", vorna_error_msg(rc));
        exit(255);
      }
    }
    started += 1;
    if ((started - joined) % __NUMTHREADS_dry == 0) {
      drain(handles, joined, started);
      joined = started;
    }
  }
  drain(handles, joined, started);

  for (size_t k = 0; k < slots; ++k) {
    free(records[k]);
  }
  free(records);
  free(handles);

  vorna_table_update_succ(task_id, -1);
  vorna_table_set_completed(task_id, 1);
  vorna_thread_exit(vorna_table_notify(task_id));
}

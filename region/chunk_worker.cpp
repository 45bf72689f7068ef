/*
 * Start routine of one chunk: run_chunk unpacks the record and applies the benchmark body to its
 * private copies.
 */
#include "chunk_run.h"
#include "dhry_loop_body.h"
#include "dry_Loop2.h"

static_assert(CHUNK_TEXT_SIZE == dhry_text_size, "the chunk texts are the loop's texts");

void* fb_dry_Loop2(void* record) {
  // The lambda takes references, so each iteration starts from what the previous one left.
  run_chunk(static_cast<const ChunkRecord*>(record),
            [](int64_t, int32_t& IntPriv1, int32_t& IntPriv2, int32_t& IntPriv3, int32_t& EnumPriv,
               char(&Str1Priv)[CHUNK_TEXT_SIZE], char(&Str2Priv)[CHUNK_TEXT_SIZE], char& Char2Priv) {
              dhry_loop_body(IntPriv1, IntPriv2, IntPriv3, EnumPriv, Str1Priv, Str2Priv, Char2Priv);
            });
  return nullptr;
}

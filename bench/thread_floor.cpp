// The least a parallel program's start-up can cost: FLOOR_THREADS kernel threads, each
// started by the one before it and joined by it, and nothing else (no runtime, no
// region, no benchmark). With 2 this is what dry T P must do at the least, a region
// thread that starts one chunk worker. Ignores its arguments; startup.sh times it in
// place of a parallel program.
#include <malloc.h>
#include <pthread.h>

#include <cstdio>

namespace {

void* start_next(void* left) {
  const long more = reinterpret_cast<long>(left);
  if (more == 0) {
    return nullptr;
  }
  pthread_t next;
  if (pthread_create(&next, nullptr, start_next, reinterpret_cast<void*>(more - 1)) != 0) {
    std::fputs("thread_floor: cannot create a thread\n", stderr);
    return reinterpret_cast<void*>(1);
  }
  void* failed = nullptr;
  pthread_join(next, &failed);
  return failed;
}

}  // namespace

int main() {
  // As in dry T P: a thread that starts another allocates for it, which would otherwise
  // set up a malloc arena of its own.
  mallopt(M_ARENA_MAX, 1);
  return start_next(reinterpret_cast<void*>(long{FLOOR_THREADS})) == nullptr ? 0 : 1;
}

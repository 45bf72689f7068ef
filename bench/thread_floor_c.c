/* The start-up floor in plain C: main starts a thread, which starts a second one and joins
   it, and main joins the first. Nothing of C++ is linked (no static constructors, no
   exception tables), so beside bench_floor_two_threads it shows what a parallel program
   pays for its language's run time before and after its threads. Ignores its arguments. */
#include <pthread.h>
#include <stdio.h>

static void* second(void* arg) { return arg; }

static void* first(void* arg) {
  pthread_t thread;
  void* result = arg;
  if (pthread_create(&thread, NULL, second, arg) != 0 || pthread_join(thread, &result) != 0) {
    return (void*)1;
  }
  return result;
}

int main(void) {
  pthread_t thread;
  void* result = (void*)1;
  if (pthread_create(&thread, NULL, first, NULL) != 0 || pthread_join(thread, &result) != 0 || result != NULL) {
    fputs("thread_floor_c: cannot start or join a thread\n", stderr);
    return 1;
  }
  return 0;
}

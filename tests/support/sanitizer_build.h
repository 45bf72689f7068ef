// TV2_SANITIZER_BUILD is 1 when this file is compiled with the address or thread
// sanitizer, whose allocators replace glibc's; TV2_SANITIZER_OPTIONS names the
// environment variable that sanitizer reads its run-time options from.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define TV2_SANITIZER_BUILD 1
#define TV2_SANITIZER_OPTIONS "TSAN_OPTIONS"
#elif defined(__SANITIZE_ADDRESS__)
#define TV2_SANITIZER_BUILD 1
#define TV2_SANITIZER_OPTIONS "ASAN_OPTIONS"
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TV2_SANITIZER_BUILD 1
#define TV2_SANITIZER_OPTIONS "TSAN_OPTIONS"
#elif __has_feature(address_sanitizer)
#define TV2_SANITIZER_BUILD 1
#define TV2_SANITIZER_OPTIONS "ASAN_OPTIONS"
#endif
#endif
#ifndef TV2_SANITIZER_BUILD
#define TV2_SANITIZER_BUILD 0
#define TV2_SANITIZER_OPTIONS ""
#endif

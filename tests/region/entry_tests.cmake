# The region entry against the recording fake runtime, linked in place of a real one.
add_executable(region_entry_tests
  fake_runtime.cpp
  alloc_count.cpp
  entry_schedule_test.cpp
  entry_failure_test.cpp)
target_link_libraries(region_entry_tests PRIVATE dry_Loop2 GTest::gtest_main)
# alloc_count.cpp counts the region's own malloc and free calls.
target_link_options(region_entry_tests PRIVATE -Wl,--wrap=malloc -Wl,--wrap=free)
gtest_discover_tests(region_entry_tests TEST_PREFIX region.entry. DISCOVERY_TIMEOUT 60)

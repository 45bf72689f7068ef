# The chunk worker fb_dry_Loop2 on its own, started directly or on std::threads.
find_package(Threads REQUIRED)
add_executable(region_worker_tests ${CMAKE_CURRENT_LIST_DIR}/worker_tests.cpp)
target_link_libraries(region_worker_tests PRIVATE dry_Loop2 GTest::gtest_main Threads::Threads)
gtest_discover_tests(region_worker_tests TEST_PREFIX region.worker.)

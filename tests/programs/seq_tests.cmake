# The shared argument parser, and run/seq/dry started as a program.
add_library(tv2_program_run STATIC ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp)
target_include_directories(tv2_program_run PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(program_args_tests ${CMAKE_CURRENT_LIST_DIR}/program_args_tests.cpp)
target_link_libraries(program_args_tests PRIVATE tv2_program_args GTest::gtest_main)
gtest_discover_tests(program_args_tests TEST_PREFIX programs.args.)

add_executable(seq_program_tests ${CMAKE_CURRENT_LIST_DIR}/seq_program_tests.cpp)
target_link_libraries(seq_program_tests PRIVATE tv2_program_run GTest::gtest_main)
target_compile_definitions(seq_program_tests PRIVATE DRY_SEQ_PATH="$<TARGET_FILE:dry_seq>")
add_dependencies(seq_program_tests dry_seq)
gtest_discover_tests(seq_program_tests TEST_PREFIX programs.seq.)

# The argument parser shared by the benchmark programs, and the sequential program run/seq/dry.
add_library(tv2_program_args STATIC ${CMAKE_CURRENT_LIST_DIR}/program_args.cpp)
target_include_directories(tv2_program_args PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(dry_seq ${CMAKE_CURRENT_LIST_DIR}/seq_main.cpp)
target_link_libraries(dry_seq PRIVATE tv2_program_args tv2_dhrystone)
tv2_place_in_run(dry_seq seq dry)

# The same Dhrystone procedures with plain, non-atomic accesses, single-threaded only,
# and the sequential program on them: the yardstick for what the atomics cost.
# bench/dhrystone_speed.sh compares it with run/seq/dry.
get_target_property(tv2_dhry_dir tv2_dhrystone SOURCE_DIR)
get_target_property(tv2_dhry_sources tv2_dhrystone SOURCES)
list(TRANSFORM tv2_dhry_sources PREPEND ${tv2_dhry_dir}/)
add_library(tv2_dhrystone_plain STATIC ${tv2_dhry_sources})
target_include_directories(tv2_dhrystone_plain PUBLIC ${tv2_dhry_dir})
target_compile_definitions(tv2_dhrystone_plain PUBLIC DHRY_PLAIN_ACCESS)

add_executable(dry_seq_plain ${CMAKE_SOURCE_DIR}/programs/seq_main.cpp)
target_link_libraries(dry_seq_plain PRIVATE tv2_program_args tv2_dhrystone_plain)

add_custom_target(dhrystone_speed
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dhrystone_speed.sh $<TARGET_FILE:dry_seq> $<TARGET_FILE:dry_seq_plain>
  DEPENDS dry_seq dry_seq_plain
  USES_TERMINAL
  VERBATIM)

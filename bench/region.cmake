# bench_region: the region and runtime overhead against the sequential program, and the
# rates at T = 1, 2, 4, 8 (bench/region_overhead.sh, printed, not a test).
set(tv2_region_bench_deps)
foreach(t dry_seq dry_vorna2tm1 dry_vorna2tm2)
  if(TARGET ${t})
    list(APPEND tv2_region_bench_deps ${t})
  endif()
endforeach()
add_custom_target(bench_region
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/region_overhead.sh ${CMAKE_BINARY_DIR}
  DEPENDS ${tv2_region_bench_deps}
  USES_TERMINAL
  VERBATIM)

# The tests and the benchmarks are built only where wanted: ON requires their library,
# OFF leaves them out, AUTO (the default) builds them when the library is found. The
# main job needs neither, so it also runs where GoogleTest and Google Benchmark are not.
set(TV2_TESTS AUTO CACHE STRING "Build the tests: ON, OFF or AUTO (when GoogleTest is found)")
set(TV2_BENCH AUTO CACHE STRING "Build the benchmarks: ON, OFF or AUTO (when Google Benchmark is found)")
set_property(CACHE TV2_TESTS PROPERTY STRINGS ON OFF AUTO)
set_property(CACHE TV2_BENCH PROPERTY STRINGS ON OFF AUTO)

set(tv2_skipped)
include(${CMAKE_CURRENT_LIST_DIR}/part_setting.cmake)

# tv2_optional_part(<setting> <package to find> <what, for the skip message> <result variable>)
# The setting is read as the set-up script (packages.cmake) reads it: AUTO, ON or OFF in any case.
macro(tv2_optional_part setting package what result)
  set(${result} OFF)
  tv2_part_setting(${setting} tv2_part_value)
  if(tv2_part_value STREQUAL "AUTO")
    find_package(${package} QUIET)
    if(${package}_FOUND)
      set(${result} ON)
    else()
      list(APPEND tv2_skipped "${what}")
    endif()
  elseif(tv2_part_value STREQUAL "ON")
    find_package(${package} REQUIRED)
    set(${result} ON)
  endif()
endmacro()

tv2_optional_part(TV2_TESTS GTest "the tests (GoogleTest, package libgtest-dev)" tv2_with_tests)
tv2_optional_part(TV2_BENCH benchmark "the benchmarks (Google Benchmark, package libbenchmark-dev)"
                  tv2_with_bench)

if(tv2_skipped)
  list(JOIN tv2_skipped " and " tv2_skipped_text)
  message(NOTICE "tv2: skipping ${tv2_skipped_text}: not found. The main job does not need "
                 "them; `cmake --workflow --preset test` installs and builds them.")
endif()

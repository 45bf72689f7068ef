# The whole test suite again, built with each sanitizer, as tests of this build,
# so the one test command covers them. Inner trees skip these suites.
if(NOT TV2_SANITIZER_SUITES OR TV2_SANITIZE)
  return()
endif()

include(ProcessorCount)
ProcessorCount(tv2_cores)
if(tv2_cores EQUAL 0)
  set(tv2_cores 2)
endif()

# Each suite is configured from its preset, so a tree built by hand (cmake --workflow
# --preset asan-ubsan) is the same as the one tested here.
foreach(suite IN ITEMS "asan_ubsan;asan-ubsan" "tsan;tsan")
  list(GET suite 0 name)
  list(GET suite 1 preset)
  add_test(NAME sanitizer.${name}
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DBINARY_DIR=${CMAKE_BINARY_DIR}/sanitizer-${name}
      -DPRESET=${preset}
      -DJOBS=${tv2_cores}
      -P ${CMAKE_SOURCE_DIR}/cmake/sanitizer_suite.cmake)
  set_tests_properties(sanitizer.${name} PROPERTIES TIMEOUT 3000 LABELS sanitizer)
endforeach()

# The whole test suite again, built with each sanitizer, as tests of this build,
# so the one test command covers them. Inner trees skip these suites.
if(TV2_NESTED OR TV2_SANITIZE)
  return()
endif()

include(ProcessorCount)
ProcessorCount(tv2_cores)
if(tv2_cores EQUAL 0)
  set(tv2_cores 2)
endif()

foreach(suite IN ITEMS "asan_ubsan;address,undefined" "tsan;thread")
  list(GET suite 0 name)
  list(GET suite 1 flags)
  add_test(NAME sanitizer.${name}
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DBINARY_DIR=${CMAKE_BINARY_DIR}/sanitizer-${name}
      -DSANITIZE=${flags}
      -DJOBS=${tv2_cores}
      -P ${CMAKE_SOURCE_DIR}/cmake/sanitizer_suite.cmake)
  # Building the tree takes most of it, many minutes on two cores; the tests inside carry
  # their own limits.
  set_tests_properties(sanitizer.${name} PROPERTIES TIMEOUT 3000 LABELS sanitizer)
endforeach()

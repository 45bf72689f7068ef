# cmake -DSOURCE_DIR=.. -DBINARY_DIR=.. -DPRESET=.. -DJOBS=.. -P sanitizer_suite.cmake
# Configures one sanitizer tree from its preset (asan-ubsan, tsan) into BINARY_DIR, builds
# it and runs its tests; fails on the first step that fails.
foreach(var SOURCE_DIR BINARY_DIR PRESET JOBS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sanitizer_suite.cmake: ${var} is not set")
  endif()
endforeach()

function(step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sanitizer suite (${PRESET}): '${ARGN}' failed: ${rc}")
  endif()
endfunction()

step(${CMAKE_COMMAND} --preset ${PRESET} -B ${BINARY_DIR})
step(${CMAKE_COMMAND} --build ${BINARY_DIR} -j ${JOBS})
step(${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} -j ${JOBS} --output-on-failure)

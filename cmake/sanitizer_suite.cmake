# cmake -DSOURCE_DIR=.. -DBINARY_DIR=.. -DSANITIZE=.. -DJOBS=.. -P sanitizer_suite.cmake
# Configures, builds and tests one sanitizer tree; fails on the first step that fails.
foreach(var SOURCE_DIR BINARY_DIR SANITIZE JOBS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sanitizer_suite.cmake: ${var} is not set")
  endif()
endforeach()

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sanitizer suite (${SANITIZE}): '${ARGN}' failed: ${rc}")
  endif()
endfunction()

step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
     -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV2_SANITIZE=${SANITIZE} -DTV2_NESTED=ON -DTV2_BENCH=OFF)
step(${CMAKE_COMMAND} --build ${BINARY_DIR} -j ${JOBS})
# Every inner test sets its own limit; --timeout covers one that would not.
step(${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} -j ${JOBS} --output-on-failure --timeout 60)

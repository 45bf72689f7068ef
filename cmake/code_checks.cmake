# The code's conventions, checked by tools (.ci/run runs both checks):
#   format-check  clang-format --dry-run --Werror over every tracked .cpp, .h and .c (.clang-format)
#   format        the same files formatted in place
#   tidy          clang-tidy over every .cpp with this tree's compile_commands.json (.clang-tidy)
find_program(TV2_CLANG_FORMAT NAMES clang-format clang-format-14)
find_program(TV2_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(TV2_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
include(ProcessorCount)
ProcessorCount(tv2_check_jobs)
if(tv2_check_jobs EQUAL 0)
  set(tv2_check_jobs 2)
endif()

foreach(mode check apply)
  set(name format-check)
  if(mode STREQUAL apply)
    set(name format)
  endif()
  add_custom_target(${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCLANG_FORMAT=${TV2_CLANG_FORMAT} -DMODE=${mode}
            -P ${CMAKE_SOURCE_DIR}/cmake/format_files.cmake
    USES_TERMINAL
    VERBATIM)
endforeach()

add_custom_target(tidy
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}
          -DCLANG_TIDY=${TV2_CLANG_TIDY} -DRUN_CLANG_TIDY=${TV2_RUN_CLANG_TIDY} -DJOBS=${tv2_check_jobs}
          -P ${CMAKE_SOURCE_DIR}/cmake/tidy_files.cmake
  USES_TERMINAL
  VERBATIM)

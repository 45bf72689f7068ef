# cmake -DSOURCE_DIR=<dir> -DCLANG_FORMAT=<program> -DMODE=check|apply -P format_files.cmake
# check: fails naming every tracked .cpp, .h and .c file that .clang-format would change;
# apply: formats them in place.
include(${CMAKE_CURRENT_LIST_DIR}/tracked_files.cmake)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found: install it (Debian: apt-get install clang-format), then configure again")
endif()
tv2_tracked_files(files ${SOURCE_DIR} "*.cpp" "*.h" "*.c")
list(LENGTH files count)
if(MODE STREQUAL "apply")
  execute_process(COMMAND ${CLANG_FORMAT} -i ${files} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clang-format failed (status ${rc})")
  endif()
  message(STATUS "formatted ${count} files")
  return()
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc ERROR_VARIABLE report)
if(NOT rc EQUAL 0)
  # One line per file at fault; clang-format --dry-run <file> shows its lines.
  string(REGEX MATCHALL "[^\n]*:[0-9]+:[0-9]+: (warning|error): code should be clang-formatted" faults "${report}")
  list(TRANSFORM faults REPLACE ":[0-9]+:[0-9]+: (warning|error): code should be clang-formatted" "")
  list(TRANSFORM faults REPLACE "^${SOURCE_DIR}/" "")
  list(REMOVE_DUPLICATES faults)
  list(LENGTH faults bad)
  if(bad EQUAL 0)
    message(FATAL_ERROR "clang-format failed (status ${rc}):\n${report}")
  endif()
  list(JOIN faults "\n  " names)
  message(FATAL_ERROR "${bad} of ${count} files are not formatted as .clang-format says:\n  ${names}\n"
                      "clang-format --dry-run <file> shows where; the format target formats them all "
                      "(cmake --build <build> --target format).")
endif()
message(STATUS "format-check: ${count} files formatted as .clang-format says")

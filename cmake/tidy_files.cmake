# cmake -DSOURCE_DIR=<dir> -DBINARY_DIR=<build> -DCLANG_TIDY=<program> -DRUN_CLANG_TIDY=<program>
#       -DJOBS=<n> -P tidy_files.cmake
# clang-tidy (.clang-tidy) over every tracked .cpp, compiled as the build's
# compile_commands.json says; fails on any finding, and on a .cpp the build does not compile,
# which would otherwise go unchecked.
include(${CMAKE_CURRENT_LIST_DIR}/tracked_files.cmake)
if(NOT CLANG_TIDY OR NOT RUN_CLANG_TIDY)
  message(FATAL_ERROR "clang-tidy or run-clang-tidy not found: install them (Debian: apt-get install clang-tidy), "
                      "then configure again")
endif()
set(database ${BINARY_DIR}/compile_commands.json)
if(NOT EXISTS ${database})
  message(FATAL_ERROR "${database} is missing: configure ${BINARY_DIR} with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "
                      "(the presets set it)")
endif()
tv2_tracked_files(files ${SOURCE_DIR} "*.cpp")
file(READ ${database} commands)
set(missing "")
foreach(file IN LISTS files)
  string(FIND "${commands}" "\"file\": \"${file}\"" at)
  if(at EQUAL -1)
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " names)
  message(FATAL_ERROR "not compiled in ${BINARY_DIR}, so not checked:\n  ${names}\n"
                      "Check a tree that builds everything (TV2_TESTS=ON, TV2_BENCH=ON: the release preset).")
endif()
# Every tracked .cpp and nothing else: run-clang-tidy takes regular expressions.
set(patterns "")
foreach(file IN LISTS files)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${file}")
  list(APPEND patterns "^${pattern}$")
endforeach()
list(LENGTH files count)
execute_process(COMMAND ${RUN_CLANG_TIDY} -quiet -j ${JOBS} -p ${BINARY_DIR} -clang-tidy-binary ${CLANG_TIDY}
                        ${patterns}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "clang-tidy found faults in the ${count} files above (.clang-tidy)")
endif()
message(STATUS "tidy: ${count} files, nothing found")

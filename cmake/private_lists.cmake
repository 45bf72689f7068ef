# The private-state twin's default lists, laid out by the build as the shared ones are: its own
# iteration count, at which its cells show scaling rather than start-up, and its thread counts
# with this machine's cores among them, so that a private cell runs at T = cores, where it is
# held against the machine's whole ceiling. The driver's lists stay plain integers: the cores
# are written into the list when the build lays it out.
#
# Included by driver/CMakeLists.txt; tests/setup/private_lists_test.cmake includes it too.

# tv2_build_cores(<out>): the cores the build may use, as a run from this shell may (nproc
# counts the CPUs of the process's affinity, as tv2runs does); the machine's logical cores
# where nproc cannot tell.
function(tv2_build_cores out)
  execute_process(COMMAND nproc OUTPUT_VARIABLE cores RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT cores MATCHES "^[1-9][0-9]*$")
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  set(${out} ${cores} PARENT_SCOPE)
endfunction()

# tv2_private_thread_list(<out> <list file> <cores>): the text of a thread list, the counts of
# the list file with cores among them, ascending, each once, on one line.
function(tv2_private_thread_list out file cores)
  file(READ ${file} text)
  string(REGEX MATCHALL "[0-9]+" counts "${text}")
  list(APPEND counts ${cores})
  list(REMOVE_DUPLICATES counts)
  list(SORT counts COMPARE NATURAL)
  list(JOIN counts " " line)
  set(${out} "${line}\n" PARENT_SCOPE)
endfunction()

# tv2_private_lists_lay_out(<source folder> <run folder>): the lists into <run folder> where it
# has none, so that edits made there survive a rebuild.
function(tv2_private_lists_lay_out source run_dir)
  if(NOT EXISTS ${run_dir}/geninput.txt)
    file(COPY ${source}/geninput.txt DESTINATION ${run_dir})
  endif()
  if(NOT EXISTS ${run_dir}/gencount.txt)
    tv2_build_cores(cores)
    tv2_private_thread_list(text ${source}/gencount.txt ${cores})
    file(WRITE ${run_dir}/gencount.txt "${text}")
  endif()
endfunction()

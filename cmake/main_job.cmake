# The main job, in one place: included by the top-level CMakeLists.txt it defines the target
# main_job, which runs this same file as a script (cmake -P) in the run folder: a series of
# runs of both drivers, then the report of it, exported and compared with the previous job's.
# The script runs every step even when one fails and fails at the end if any did, so
# nothing measured is lost.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_custom_target(main_job
    COMMAND ${CMAKE_COMMAND} -DRUN_DIR=${TV2_RUN_DIR}/tv2 -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS tv2tm2 tv2tm1 tv2runs dry_seq dry_vorna2tm1 dry_vorna2tm2 tv2report
            dry_seq_private dry_vorna2tm1_private dry_vorna2tm2_private
    USES_TERMINAL
    VERBATIM)
  return()
endif()

if(NOT DEFINED RUN_DIR)
  message(FATAL_ERROR "main_job.cmake: RUN_DIR is not set")
endif()

set(failed)
# step(<title> <program> <args>...): runs ./<program> in RUN_DIR, its output straight to the terminal.
function(step title program)
  message("\n=== ${title} (in ${RUN_DIR}) ===")
  execute_process(COMMAND ./${program} ${ARGN} WORKING_DIRECTORY ${RUN_DIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message("\n${program}: finished with status '${rc}' (see the messages above)")
    set(failed ${failed} ${program} PARENT_SCOPE)
  endif()
endfunction()

step("series: 3 runs of each driver" tv2runs 3)

# The previous main job's export becomes the baseline, so a second job shows what moved.
set(report_args --json tv2-report.json)
if(EXISTS ${RUN_DIR}/tv2-report.json)
  file(COPY_FILE ${RUN_DIR}/tv2-report.json ${RUN_DIR}/tv2-report.prev.json)
  list(APPEND report_args --baseline tv2-report.prev.json)
endif()
step("speedup report" tv2report ${report_args} ${RUN_DIR})

if(failed)
  message(FATAL_ERROR "main job: failed steps: ${failed}")
endif()

# The main job, in one place: included by the top-level CMakeLists.txt it defines the target
# main_job, which runs this same file as a script (cmake -P) in the run folder.
# The script runs every step even when one fails and fails at the end if any did, so
# nothing measured is lost.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_custom_target(main_job
    COMMAND ${CMAKE_COMMAND} -DRUN_DIR=${TV2_RUN_DIR}/tv2 -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS tv2tm2 tv2tm1 dry_seq dry_vorna2tm1 dry_vorna2tm2 tv2report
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

step("tv2tm2" tv2tm2)
step("tv2tm1" tv2tm1)
step("speedup report" tv2report ${RUN_DIR})

if(failed)
  message(FATAL_ERROR "main job: failed steps: ${failed}")
endif()

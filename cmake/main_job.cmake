# The main job, in one place: included by the top-level CMakeLists.txt it defines the target
# main_job, which runs this same file as a script (cmake -P) in the run folder: a series of
# runs of both drivers (and of the private-state folder's, when it is built) with the traced runs
# after them, then the report of it, exported and compared with the previous job's.
# The script runs every step even when one fails and fails at the end if any did, so
# nothing measured is lost.
#
# For a change, the same job against the build before it: keep_run keeps this build's run folders
# as they are in <build>-before/ (building nothing), and after the change and a rebuild,
# against_job runs the job with AGAINST set to the kept run folder: its drivers run in the same
# rounds (tv2runs --against), and the report answers now against before.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(tv2_keep_dir ${CMAKE_BINARY_DIR}-before)
  add_custom_target(keep_run
    COMMAND ${CMAKE_COMMAND} -DKEEP_FROM=${TV2_RUN_DIR} -DKEEP_PRIVATE_FROM=${TV2_PRIVATE_RUN_DIR}
            -DKEEP_TO=${tv2_keep_dir} -P ${CMAKE_CURRENT_LIST_FILE}
    VERBATIM)
  set(tv2_job_programs tv2tm2 tv2tm1 tv2runs dry_seq dry_vorna2tm1 dry_vorna2tm2 tv2report
                       dry_seq_private dry_vorna2tm1_private dry_vorna2tm2_private)
  add_custom_target(against_job
    COMMAND ${CMAKE_COMMAND} -DRUN_DIR=${TV2_RUN_DIR}/tv2 -DAGAINST=${tv2_keep_dir}/run -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${tv2_job_programs}
    USES_TERMINAL
    VERBATIM)

  add_custom_target(main_job
    COMMAND ${CMAKE_COMMAND} -DRUN_DIR=${TV2_RUN_DIR}/tv2 -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${tv2_job_programs}
    USES_TERMINAL
    VERBATIM)
  # The job builds only what it depends on, so every program the run folders hold must be
  # among them, also those that parts added later place there: once the whole tree is
  # configured, main_job depends on every program and custom target built by default
  # outside tests/ and bench/.
  function(tv2_main_job_needs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${subdir})
      if(relative MATCHES "^(tests|bench)(/|$)")
        continue()
      endif()
      get_property(targets DIRECTORY ${subdir} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
        if(type MATCHES "^(EXECUTABLE|UTILITY)$" AND NOT excluded)
          foreach(job main_job against_job)
            add_dependencies(${job} ${target})
          endforeach()
        endif()
      endforeach()
      tv2_main_job_needs(${subdir})
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tv2_main_job_needs ${CMAKE_SOURCE_DIR})
  return()
endif()

# keep_run: the run folders as they are, programs and lists, without the series they hold (whose
# round folders link to programs of their own).
if(DEFINED KEEP_TO)
  file(REMOVE_RECURSE ${KEEP_TO})
  file(MAKE_DIRECTORY ${KEEP_TO})
  foreach(from IN ITEMS ${KEEP_FROM} ${KEEP_PRIVATE_FROM})
    if(IS_DIRECTORY ${from})
      file(COPY ${from} DESTINATION ${KEEP_TO} PATTERN runs EXCLUDE PATTERN runs.prev EXCLUDE PATTERN runs.lock
           EXCLUDE)
    endif()
  endforeach()
  message("kept: ${KEEP_TO}/run, for the against_job of the next build (its drivers, programs and lists)")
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

# Runs of each driver, and with the private-state folder its drivers' runs and the machine's
# ceiling interleaved with these, until every tm2/tm1 cell is decided or the budget of the
# rounds is spent (tv2runs --until-decided: looks from 6 runs of each driver on, planned so that
# the report's guarantee holds wherever the series stops); then, not timed, one traced run of
# every program run (tv2runs' default), five of each shared 2-thread cell, between the
# matrices of the cores' line transfers. The budget keeps the whole job within two minutes of
# the build: the start-up, the traced runs and the report take some 15 s beside it.
set(main_job_runs 6)
set(main_job_budget_s 90)
if(DEFINED AGAINST)
  # Both builds' drivers run in every round: twice the budget for as many rounds.
  set(main_job_budget_s 180)
  step("series against ${AGAINST}: from ${main_job_runs} runs of each driver of both builds until decided or ${main_job_budget_s} s, then the traced runs"
       tv2runs --against ${AGAINST} --until-decided --budget ${main_job_budget_s} ${main_job_runs})
else()
  step("series: from ${main_job_runs} runs of each driver until decided or ${main_job_budget_s} s, shared and private, then the traced runs"
       tv2runs --until-decided --budget ${main_job_budget_s} ${main_job_runs})
endif()

# The previous main job's export becomes the baseline, so a second job shows what moved. The
# page beside the export holds the same report with every run drawn; the job's last line names it.
# Against the build before, the report answers now against before from the same rounds: no
# baseline from another hour is needed.
set(report_args --json tv2-report.json --html tv2-report.html)
if(EXISTS ${RUN_DIR}/tv2-report.json AND NOT DEFINED AGAINST)
  file(COPY_FILE ${RUN_DIR}/tv2-report.json ${RUN_DIR}/tv2-report.prev.json)
  list(APPEND report_args --baseline tv2-report.prev.json)
endif()
# A page an earlier job left must not pass for this one's.
file(REMOVE ${RUN_DIR}/tv2-report.html)
step("speedup report" tv2report ${report_args} ${RUN_DIR})
if(EXISTS ${RUN_DIR}/tv2-report.html)
  message("\nThe report as a page: ${RUN_DIR}/tv2-report.html")
endif()

if(failed)
  message(FATAL_ERROR "main job: failed steps: ${failed}")
endif()

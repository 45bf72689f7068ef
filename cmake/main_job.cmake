# The main job: both drivers in the run folder with its count lists, then the report.
set(tv2_main_job_deps)
foreach(t tv2tm2 tv2tm1 dry_seq dry_vorna2tm1 dry_vorna2tm2 tv2report)
  if(TARGET ${t})
    list(APPEND tv2_main_job_deps ${t})
  endif()
endforeach()
add_custom_target(main_job
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/main_job.sh ${TV2_RUN_DIR}/tv2
  DEPENDS ${tv2_main_job_deps}
  USES_TERMINAL
  VERBATIM)

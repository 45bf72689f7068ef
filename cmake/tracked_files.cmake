# tv2_tracked_files(<out> <source dir> <glob>...): the files of the source tree that git
# tracks and match a glob, as absolute paths; outside a git checkout, every match outside
# build/.
function(tv2_tracked_files out source_dir)
  find_program(tv2_git NAMES git)
  set(files "")
  set(rc 1)
  if(tv2_git)
    execute_process(COMMAND ${tv2_git} ls-files -- ${ARGN}
                    WORKING_DIRECTORY ${source_dir}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_QUIET)
  endif()
  if(rc EQUAL 0)
    string(REPLACE "\n" ";" listed "${listed}")
    foreach(file IN LISTS listed)
      if(file)
        list(APPEND files ${source_dir}/${file})
      endif()
    endforeach()
  else()
    foreach(glob IN LISTS ARGN)
      file(GLOB_RECURSE found ${source_dir}/${glob})
      list(FILTER found EXCLUDE REGEX "^${source_dir}/build/")
      list(APPEND files ${found})
    endforeach()
  endif()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

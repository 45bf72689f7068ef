# Everything the drivers start is found by relative path from run/tv2, so every
# program is placed into one run folder laid out as the drivers expect.
set(TV2_RUN_DIR ${CMAKE_BINARY_DIR}/run)

# tv2_place_in_run(<target> <subfolder> [<file name>])
function(tv2_place_in_run target subfolder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TV2_RUN_DIR}/${subfolder})
  if(ARGC GREATER 2)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARGV2})
  endif()
endfunction()

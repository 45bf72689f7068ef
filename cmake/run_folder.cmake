# Everything the drivers start is found by relative path from run/tv2, so every
# program is placed into one run folder laid out as the drivers expect.
set(TV2_RUN_DIR ${CMAKE_BINARY_DIR}/run)
# The private-state twin beside it (formats/run_names.h: private_run_dir), laid out the
# same way: its benchmark programs are built on private state, and its tv2/ holds copies
# of everything placed in run/tv2, so the same drivers and tools measure the twin.
set(TV2_PRIVATE_RUN_DIR ${CMAKE_BINARY_DIR}/run-private)

# tv2_place_in_run(<target> <subfolder> [<file name>])
# A program placed in run/tv2 is copied into run-private/tv2 after every build of it.
function(tv2_place_in_run target subfolder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TV2_RUN_DIR}/${subfolder})
  if(ARGC GREATER 2)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARGV2})
  endif()
  if(subfolder STREQUAL "tv2")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TV2_PRIVATE_RUN_DIR}/tv2
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${TV2_PRIVATE_RUN_DIR}/tv2
      VERBATIM)
  endif()
endfunction()

# tv2_place_in_private_run(<target> <subfolder> [<file name>]): the same in run-private/.
function(tv2_place_in_private_run target subfolder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TV2_PRIVATE_RUN_DIR}/${subfolder})
  if(ARGC GREATER 2)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARGV2})
  endif()
endfunction()

# The parallel program, linked once with each runtime variant: run/vorna2tm1/dry, run/vorna2tm2/dry.
foreach(variant tm1 tm2)
  add_executable(dry_vorna2${variant} ${CMAKE_CURRENT_LIST_DIR}/parallel_main.cpp)
  target_link_libraries(dry_vorna2${variant} PRIVATE dry_Loop2 tv2_dhrystone tv2_program_args vorna_${variant})
  tv2_place_in_run(dry_vorna2${variant} vorna2${variant} dry)
endforeach()

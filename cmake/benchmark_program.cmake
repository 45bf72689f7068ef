# tv2_benchmark_program(<target>): links a program whose run is timed from start to exit.
# Every rate includes the program's start-up and exit, so all such programs link
# statically and start equally fast: no dynamic loader, no libstdc++ or libm to map and
# relocate. The sanitizer runtimes need dynamic linking, so sanitized builds stay dynamic,
# whether the sanitizers come from TV2_SANITIZE or from flags given by hand.
set(tv2_hand_flags "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
foreach(config IN LISTS CMAKE_BUILD_TYPE CMAKE_CONFIGURATION_TYPES)
  string(TOUPPER "${config}" config)
  string(APPEND tv2_hand_flags " ${CMAKE_CXX_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
endforeach()
set(tv2_link_static ON)
if(TV2_SANITIZE)
  set(tv2_link_static OFF)
elseif(tv2_hand_flags MATCHES "(^| )-fsanitize=")
  set(tv2_link_static OFF)
  message(STATUS "tv2: -fsanitize= in the compiler or linker flags, so the benchmark programs link "
                 "dynamically; TV2_SANITIZE=<sanitizers> sets them for every target and gives the "
                 "tests their longer time limits")
endif()

function(tv2_benchmark_program target)
  if(tv2_link_static)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

# tv2_benchmark_program(<target>): links a program whose run is timed from start to exit.
# Every rate includes the program's start-up and exit, so all such programs link
# statically and start equally fast: no dynamic loader, no libstdc++ or libm to map and
# relocate. The sanitizer runtimes need dynamic linking, so sanitized builds stay dynamic.
function(tv2_benchmark_program target)
  if(NOT TV2_SANITIZE)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

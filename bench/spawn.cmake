# Spawn plus join of an empty thread: tm1, tm2 (warm), std::thread and an empty OpenMP
# region of two threads, each a program of its own; spawn_bench.sh runs them side by side.
find_package(Threads REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)

foreach(variant tm1 tm2)
  add_executable(bench_spawn_${variant} ${CMAKE_CURRENT_LIST_DIR}/spawn_runtime.cpp)
  target_link_libraries(bench_spawn_${variant} PRIVATE vorna_${variant} benchmark::benchmark)
endforeach()
target_compile_definitions(bench_spawn_tm2 PRIVATE TV2_RUNTIME_PARKS=1)

add_executable(bench_spawn_std ${CMAKE_CURRENT_LIST_DIR}/spawn_std.cpp)
target_link_libraries(bench_spawn_std PRIVATE benchmark::benchmark Threads::Threads)

add_executable(bench_spawn_omp ${CMAKE_CURRENT_LIST_DIR}/spawn_omp.cpp)
target_link_libraries(bench_spawn_omp PRIVATE benchmark::benchmark OpenMP::OpenMP_CXX)

add_custom_target(bench_spawn DEPENDS bench_spawn_tm1 bench_spawn_tm2 bench_spawn_std bench_spawn_omp)

# The two runtime variants and the parts they share, each written once in vorna_common.
find_package(Threads REQUIRED)

add_library(vorna_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/common/error_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/handle_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/kernel_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/running_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/task_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/thread_ops.cpp)
target_include_directories(vorna_common PUBLIC ${CMAKE_CURRENT_LIST_DIR}/common)
target_link_libraries(vorna_common PUBLIC vorna_api Threads::Threads)

# tm1: a kernel thread per runtime thread.
add_library(vorna_tm1 STATIC ${CMAKE_CURRENT_LIST_DIR}/tm1/tm1_thread.cpp)
target_link_libraries(vorna_tm1 PUBLIC vorna_api PRIVATE vorna_common)

# tm2: pooled kernel threads that park between runtime threads.
add_library(vorna_tm2 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tm2/tm2_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tm2/worker_pool.cpp)
target_include_directories(vorna_tm2 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tm2)
target_link_libraries(vorna_tm2 PUBLIC vorna_api PRIVATE vorna_common)

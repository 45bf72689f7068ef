# cmake -DSCRIPT=<benchmark_program.cmake> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator>
#       -DCXX=<compiler> -P benchmark_link_test.cmake
# A benchmark program is linked statically, unless a sanitizer is asked for in the flags
# by hand rather than through TV2_SANITIZE: the sanitizer runtimes cannot be linked
# statically, so such a program must then link dynamically, and build and run.
file(REMOVE_RECURSE ${WORK_DIR})
set(project ${WORK_DIR}/project)
file(MAKE_DIRECTORY ${project})
file(WRITE ${project}/main.cpp "int main() { return 0; }\n")
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(benchmark_link LANGUAGES CXX)
include(${SCRIPT})
add_executable(program main.cpp)
tv2_benchmark_program(program)
")
find_program(readelf NAMES readelf REQUIRED)

# case(<name> <static|dynamic> [<-D...>]): configures, builds and runs the program with
# those cache settings, and checks how it was linked.
function(case name linking)
  set(tree ${WORK_DIR}/${name})
  set(fault "")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${tree} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE build_out ERROR_VARIABLE build_err)
    string(APPEND out "${build_out}")
    string(APPEND err "${build_err}")
    if(NOT rc EQUAL 0)
      set(fault "the build failed")
    endif()
  else()
    set(fault "configuring failed")
  endif()
  if(NOT fault)
    execute_process(COMMAND ${tree}/program RESULT_VARIABLE rc ERROR_VARIABLE run_err)
    execute_process(COMMAND ${readelf} -l ${tree}/program OUTPUT_VARIABLE headers)
    string(APPEND err "${run_err}")
    if(headers MATCHES "INTERP")
      set(found dynamic)
    else()
      set(found static)
    endif()
    if(NOT rc EQUAL 0)
      set(fault "the program exited with ${rc}")
    elseif(NOT found STREQUAL linking)
      set(fault "linked ${found}, expected ${linking}")
    endif()
  endif()
  if(fault)
    message(SEND_ERROR "${name}: ${fault}\n--- output:\n${out}${err}")
  endif()
endfunction()

case(plain static)
case(thread_in_cxx_flags dynamic "-DCMAKE_CXX_FLAGS=-fsanitize=thread")
case(address_in_release_flags dynamic "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -fsanitize=address,undefined")
case(address_in_linker_flags dynamic "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address")

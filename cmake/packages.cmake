# Debian packages the build needs, installed before the project is configured.
# The presets include this file at the first project() (CMAKE_PROJECT_TOP_LEVEL_INCLUDES),
# so each workflow sets up what it needs on a fresh machine without a command of its own.
#
# Always: the JSON library of the report and gnuplot for its chart. With TV2_TESTS=ON:
# GoogleTest, and Chromium with its WebDriver for the tests of the report's page; with
# TV2_BENCH=ON: Google Benchmark. As root the missing ones are installed
# with apt-get; otherwise configuring stops with the exact command to run.
# -DTV2_INSTALL_PACKAGES=OFF leaves the machine alone (find_package then decides).
if(DEFINED TV2_INSTALL_PACKAGES AND NOT TV2_INSTALL_PACKAGES)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/part_setting.cmake)
tv2_part_setting(TV2_TESTS tv2_tests_setting)
tv2_part_setting(TV2_BENCH tv2_bench_setting)

# dpkg-query, apt-get and id are taken from the system's own folders only, never from PATH, a
# cache variable or CMAKE_PROGRAM_PATH: as root, a program found there could be anyone's.
# TV2_SYSTEM_BIN_DIRS in the environment (colon-separated) names other folders, for tests.
if(DEFINED ENV{TV2_SYSTEM_BIN_DIRS})
  string(REPLACE ":" ";" tv2_system_dirs "$ENV{TV2_SYSTEM_BIN_DIRS}")
else()
  set(tv2_system_dirs /usr/bin /bin /usr/sbin /sbin)
endif()
function(tv2_system_program name result)
  foreach(dir IN LISTS tv2_system_dirs)
    if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
      set(${result} "${dir}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

tv2_system_program(dpkg-query tv2_dpkg_query_program)
if(NOT tv2_dpkg_query_program)
  message(NOTICE "tv2: not a Debian system (no dpkg-query); install nlohmann-json, gnuplot, "
                 "GoogleTest and Google Benchmark yourself as needed")
  return()
endif()

set(tv2_packages nlohmann-json3-dev gnuplot-nox)
if(tv2_tests_setting STREQUAL "ON")
  list(APPEND tv2_packages libgtest-dev chromium chromium-driver)
endif()
if(tv2_bench_setting STREQUAL "ON")
  list(APPEND tv2_packages libbenchmark-dev)
endif()

# One status line per architecture the package is known for (Multi-Arch: same packages can
# be there twice); it is installed when one of them is, held or not.
set(tv2_missing)
foreach(package IN LISTS tv2_packages)
  execute_process(COMMAND ${tv2_dpkg_query_program} -W -f=\${Status}\n ${package}
                  OUTPUT_VARIABLE status ERROR_QUIET RESULT_VARIABLE rc)
  string(REGEX MATCH "(^|\n)[a-z]+ ok installed(\n|$)" installed "${status}")
  if(NOT rc EQUAL 0 OR NOT installed)
    list(APPEND tv2_missing ${package})
  endif()
endforeach()
if(NOT tv2_missing)
  return()
endif()

list(JOIN tv2_missing " " tv2_missing_text)
set(tv2_apt_line "apt-get update && apt-get install -y --no-install-recommends ${tv2_missing_text}")
tv2_system_program(id tv2_id_program)
tv2_system_program(apt-get tv2_apt_get_program)
set(tv2_uid "")
if(tv2_id_program)
  execute_process(COMMAND ${tv2_id_program} -u OUTPUT_VARIABLE tv2_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT tv2_uid STREQUAL "0")
  message(FATAL_ERROR
    "tv2: missing Debian packages: ${tv2_missing_text}\n"
    "Install them as root, then run the same command again:\n"
    "  sudo sh -c '${tv2_apt_line}'\n"
    "(or configure with -DTV2_INSTALL_PACKAGES=OFF to skip this check)")
endif()

if(NOT tv2_apt_get_program)
  message(FATAL_ERROR "tv2: missing Debian packages: ${tv2_missing_text}, and no apt-get in "
                      "${tv2_system_dirs} to install them")
endif()
message(NOTICE "tv2: installing missing Debian packages: ${tv2_missing_text}")
foreach(step IN ITEMS "update;-q" "install;-y;-q;--no-install-recommends;${tv2_missing}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive ${tv2_apt_get_program} ${step}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(GET step 0 action)
    message(FATAL_ERROR "tv2: apt-get ${action} failed (status ${rc}) while installing "
                        "${tv2_missing_text}; run as root: ${tv2_apt_line}")
  endif()
endforeach()

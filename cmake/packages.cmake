# Debian packages the build needs, installed before the project is configured.
# The presets include this file at the first project() (CMAKE_PROJECT_TOP_LEVEL_INCLUDES),
# so each workflow sets up what it needs on a fresh machine without a command of its own.
#
# Always: the JSON library of the report and gnuplot for its chart. With TV2_TESTS=ON:
# GoogleTest; with TV2_BENCH=ON: Google Benchmark. As root the missing ones are installed
# with apt-get; otherwise configuring stops with the exact command to run.
# -DTV2_INSTALL_PACKAGES=OFF leaves the machine alone (find_package then decides).
if(DEFINED TV2_INSTALL_PACKAGES AND NOT TV2_INSTALL_PACKAGES)
  return()
endif()

find_program(tv2_dpkg_query dpkg-query)
if(NOT tv2_dpkg_query)
  message(NOTICE "tv2: not a Debian system (no dpkg-query); install nlohmann-json, gnuplot, "
                 "GoogleTest and Google Benchmark yourself as needed")
  return()
endif()

set(tv2_packages nlohmann-json3-dev gnuplot-nox)
if(TV2_TESTS AND NOT TV2_TESTS STREQUAL "AUTO")
  list(APPEND tv2_packages libgtest-dev)
endif()
if(TV2_BENCH AND NOT TV2_BENCH STREQUAL "AUTO")
  list(APPEND tv2_packages libbenchmark-dev)
endif()

set(tv2_missing)
foreach(package IN LISTS tv2_packages)
  execute_process(COMMAND ${tv2_dpkg_query} -W -f=\${Status} ${package}
                  OUTPUT_VARIABLE status ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT status STREQUAL "install ok installed")
    list(APPEND tv2_missing ${package})
  endif()
endforeach()
if(NOT tv2_missing)
  return()
endif()

list(JOIN tv2_missing " " tv2_missing_text)
set(tv2_apt_line "apt-get update && apt-get install -y --no-install-recommends ${tv2_missing_text}")
execute_process(COMMAND id -u OUTPUT_VARIABLE tv2_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT tv2_uid STREQUAL "0")
  message(FATAL_ERROR
    "tv2: missing Debian packages: ${tv2_missing_text}\n"
    "Install them as root, then run the same command again:\n"
    "  sudo sh -c '${tv2_apt_line}'\n"
    "(or configure with -DTV2_INSTALL_PACKAGES=OFF to skip this check)")
endif()

message(NOTICE "tv2: installing missing Debian packages: ${tv2_missing_text}")
foreach(step IN ITEMS "update;-q" "install;-y;-q;--no-install-recommends;${tv2_missing}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive apt-get ${step}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(GET step 0 action)
    message(FATAL_ERROR "tv2: apt-get ${action} failed (status ${rc}) while installing "
                        "${tv2_missing_text}; run as root: ${tv2_apt_line}")
  endif()
endforeach()

# cmake -DSCRIPT=<packages.cmake> -DWORK_DIR=<scratch folder> -P packages_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(fakes ${WORK_DIR}/bin)
file(MAKE_DIRECTORY ${fakes})
# dpkg-query -W -f=<format> <package>: the format once per architecture the package is
# known for, ${Status} in it replaced: installed when named in FAKE_INSTALLED, held when in
# FAKE_HELD, installed for two architectures when in FAKE_TWO_ARCHES too.
file(WRITE ${fakes}/dpkg-query [=[#!/bin/sh
format=${2#-f=}
show() { printf "${format%%'${Status}'*}%s${format#*'${Status}'}" "$1"; }
for p in $FAKE_HELD; do [ "$p" = "$3" ] && { show 'hold ok installed'; exit 0; }; done
for p in $FAKE_INSTALLED; do
  if [ "$p" = "$3" ]; then
    show 'install ok installed'
    for q in $FAKE_TWO_ARCHES; do [ "$q" = "$3" ] && show 'install ok installed'; done
    exit 0
  fi
done
exit 1
]=])
file(WRITE ${fakes}/id "#!/bin/sh\necho \"$FAKE_UID\"\n")
file(WRITE ${fakes}/apt-get "#!/bin/sh\necho \"$*\" >> \"$APT_LOG\"\nexit \"\${APT_STATUS:-0}\"\n")
foreach(fake dpkg-query id apt-get)
  file(CHMOD ${fakes}/${fake} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

# Programs of the same names that someone else planted: on PATH, in a cache variable or in
# CMAKE_PROGRAM_PATH. Root must never run them; each leaves its name in PLANTED_LOG.
set(planted ${WORK_DIR}/planted)
file(MAKE_DIRECTORY ${planted})
foreach(fake dpkg-query id apt-get)
  file(WRITE ${planted}/${fake} "#!/bin/sh\necho ${fake} >> \"$PLANTED_LOG\"\necho 0\nexit 0\n")
  file(CHMOD ${planted}/${fake} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
# The system's own folders hold no such program at all.
file(MAKE_DIRECTORY ${WORK_DIR}/empty)

set(all "nlohmann-json3-dev gnuplot-nox libgtest-dev chromium chromium-driver libbenchmark-dev")
set(failures 0)

# case(<name> UID <uid> INSTALLED <list> ARGS <-D...> EXPECT_RC <0|fail>
#      [OUTPUT <text that must appear>] [APT <expected apt-get log, or NONE>]
#      [HELD <list>] [TWO_ARCHES <list>] [PATH <PATH of the run>] [SYSTEM <the system's folders>])
# The system's folders are the fakes' unless SYSTEM says otherwise; PATH is the fakes' too
# unless given. No planted program may ever run.
function(case name)
  cmake_parse_arguments(C "" "UID;INSTALLED;EXPECT_RC;OUTPUT;APT;APT_STATUS;HELD;TWO_ARCHES;PATH;SYSTEM" "ARGS"
                        ${ARGN})
  set(log ${WORK_DIR}/${name}.apt)
  set(planted_log ${WORK_DIR}/${name}.planted)
  file(REMOVE ${log} ${planted_log})
  if(NOT DEFINED C_PATH)
    set(C_PATH ${fakes})
  endif()
  if(NOT DEFINED C_SYSTEM)
    set(C_SYSTEM ${fakes})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PATH=${C_PATH} TV2_SYSTEM_BIN_DIRS=${C_SYSTEM} FAKE_UID=${C_UID}
            "FAKE_INSTALLED=${C_INSTALLED}" "FAKE_HELD=${C_HELD}" "FAKE_TWO_ARCHES=${C_TWO_ARCHES}"
            APT_LOG=${log} APT_STATUS=${C_APT_STATUS} PLANTED_LOG=${planted_log}
            ${CMAKE_COMMAND} ${C_ARGS} -P ${SCRIPT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  set(apt NONE)
  if(EXISTS ${log})
    file(READ ${log} apt)
    string(STRIP "${apt}" apt)
  endif()
  set(fault "")
  if(C_EXPECT_RC STREQUAL "0" AND NOT rc EQUAL 0)
    set(fault "exit status ${rc}, expected 0")
  elseif(C_EXPECT_RC STREQUAL "fail" AND rc EQUAL 0)
    set(fault "exit status 0, expected a failure")
  elseif(DEFINED C_OUTPUT AND NOT text MATCHES "${C_OUTPUT}")
    set(fault "output lacks '${C_OUTPUT}'")
  elseif(DEFINED C_APT AND NOT apt STREQUAL C_APT)
    set(fault "apt-get was called as '${apt}', expected '${C_APT}'")
  elseif(EXISTS ${planted_log})
    file(READ ${planted_log} ran)
    set(fault "a planted program ran: ${ran}")
  endif()
  if(fault)
    message(SEND_ERROR "${name}: ${fault}\n--- output:\n${text}")
  endif()
endfunction()

case(all_installed UID 1000 INSTALLED "${all}" ARGS -DTV2_TESTS=ON -DTV2_BENCH=ON
     EXPECT_RC 0 APT NONE)
case(user_is_told_the_command UID 1000 INSTALLED "nlohmann-json3-dev"
     ARGS -DTV2_TESTS=ON -DTV2_BENCH=AUTO EXPECT_RC fail APT NONE
     OUTPUT "apt-get update && apt-get install -y --no-install-recommends gnuplot-nox libgtest-dev chromium chromium-driver")
case(root_installs_what_is_missing UID 0 INSTALLED "nlohmann-json3-dev libgtest-dev chromium"
     ARGS -DTV2_TESTS=ON -DTV2_BENCH=ON EXPECT_RC 0
     APT "update -q\ninstall -y -q --no-install-recommends gnuplot-nox chromium-driver libbenchmark-dev")
case(auto_parts_need_nothing UID 1000 INSTALLED "nlohmann-json3-dev gnuplot-nox"
     ARGS -DTV2_TESTS=AUTO -DTV2_BENCH=AUTO EXPECT_RC 0 APT NONE)
case(opted_out UID 1000 INSTALLED "" ARGS -DTV2_TESTS=ON -DTV2_INSTALL_PACKAGES=OFF
     EXPECT_RC 0 APT NONE)
case(failed_install_stops UID 0 INSTALLED "" ARGS -DTV2_TESTS=OFF EXPECT_RC fail
     APT_STATUS 100 OUTPUT "apt-get update failed \\(status 100\\)")
case(two_architectures_are_installed UID 0 INSTALLED "${all}" TWO_ARCHES "libgtest-dev gnuplot-nox"
     ARGS -DTV2_TESTS=ON -DTV2_BENCH=ON EXPECT_RC 0 APT NONE)
case(held_is_installed UID 0 INSTALLED "nlohmann-json3-dev gnuplot-nox libgtest-dev chromium chromium-driver"
     HELD "libbenchmark-dev"
     ARGS -DTV2_TESTS=ON -DTV2_BENCH=ON EXPECT_RC 0 APT NONE)
case(root_runs_only_the_systems_programs UID 0 INSTALLED "nlohmann-json3-dev" PATH ${planted}
     ARGS -DTV2_TESTS=OFF -Dtv2_dpkg_query=${planted}/dpkg-query -DCMAKE_PROGRAM_PATH=${planted}
     EXPECT_RC 0 APT "update -q\ninstall -y -q --no-install-recommends gnuplot-nox")
case(settings_in_any_case UID 1000 INSTALLED "nlohmann-json3-dev gnuplot-nox"
     ARGS -DTV2_TESTS=on -DTV2_BENCH=Auto EXPECT_RC fail APT NONE
     OUTPUT "apt-get install -y --no-install-recommends libgtest-dev chromium chromium-driver'")
case(settings_off_in_any_case UID 1000 INSTALLED "nlohmann-json3-dev gnuplot-nox"
     ARGS -DTV2_TESTS=Off -DTV2_BENCH=off EXPECT_RC 0 APT NONE)
case(other_settings_are_refused UID 1000 INSTALLED "${all}" ARGS -DTV2_TESTS=maybe EXPECT_RC fail APT NONE
     OUTPUT "TV2_TESTS must be AUTO, ON or OFF \\(in any case\\), not 'maybe'")
case(not_debian UID 0 INSTALLED "" SYSTEM ${WORK_DIR}/empty ARGS -DTV2_TESTS=ON EXPECT_RC 0 APT NONE
     OUTPUT "not a Debian system")

# cmake -DSCRIPT=<packages.cmake> -DWORK_DIR=<scratch folder> -P packages_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(fakes ${WORK_DIR}/bin)
file(MAKE_DIRECTORY ${fakes})
# dpkg-query -W -f=${Status} <package>: installed when named in FAKE_INSTALLED.
file(WRITE ${fakes}/dpkg-query [=[#!/bin/sh
for p in $FAKE_INSTALLED; do [ "$p" = "$3" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
]=])
file(WRITE ${fakes}/id "#!/bin/sh\necho \"$FAKE_UID\"\n")
file(WRITE ${fakes}/apt-get "#!/bin/sh\necho \"$*\" >> \"$APT_LOG\"\nexit \"\${APT_STATUS:-0}\"\n")
foreach(fake dpkg-query id apt-get)
  file(CHMOD ${fakes}/${fake} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

set(all "nlohmann-json3-dev gnuplot-nox libgtest-dev libbenchmark-dev")
set(failures 0)

# case(<name> UID <uid> INSTALLED <list> ARGS <-D...> EXPECT_RC <0|fail>
#      [OUTPUT <text that must appear>] [APT <expected apt-get log, or NONE>])
function(case name)
  cmake_parse_arguments(C "" "UID;INSTALLED;EXPECT_RC;OUTPUT;APT;APT_STATUS" "ARGS" ${ARGN})
  set(log ${WORK_DIR}/${name}.apt)
  file(REMOVE ${log})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PATH=${fakes} FAKE_UID=${C_UID} "FAKE_INSTALLED=${C_INSTALLED}"
            APT_LOG=${log} APT_STATUS=${C_APT_STATUS}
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
  endif()
  if(fault)
    message(SEND_ERROR "${name}: ${fault}\n--- output:\n${text}")
  endif()
endfunction()

case(all_installed UID 1000 INSTALLED "${all}" ARGS -DTV2_TESTS=ON -DTV2_BENCH=ON
     EXPECT_RC 0 APT NONE)
case(user_is_told_the_command UID 1000 INSTALLED "nlohmann-json3-dev"
     ARGS -DTV2_TESTS=ON -DTV2_BENCH=AUTO EXPECT_RC fail APT NONE
     OUTPUT "apt-get update && apt-get install -y --no-install-recommends gnuplot-nox libgtest-dev")
case(root_installs_what_is_missing UID 0 INSTALLED "nlohmann-json3-dev libgtest-dev"
     ARGS -DTV2_TESTS=ON -DTV2_BENCH=ON EXPECT_RC 0
     APT "update -q\ninstall -y -q --no-install-recommends gnuplot-nox libbenchmark-dev")
case(auto_parts_need_nothing UID 1000 INSTALLED "nlohmann-json3-dev gnuplot-nox"
     ARGS -DTV2_TESTS=AUTO -DTV2_BENCH=AUTO EXPECT_RC 0 APT NONE)
case(opted_out UID 1000 INSTALLED "" ARGS -DTV2_TESTS=ON -DTV2_INSTALL_PACKAGES=OFF
     EXPECT_RC 0 APT NONE)
case(failed_install_stops UID 0 INSTALLED "" ARGS -DTV2_TESTS=OFF EXPECT_RC fail
     APT_STATUS 100 OUTPUT "apt-get update failed \\(status 100\\)")

# cmake -DSCRIPT=<private_lists.cmake> -DWORK_DIR=<scratch folder> -P private_lists_test.cmake
# The private twin's thread list with the cores among its counts, and the lists laid out only
# where the run folder has none.
include(${SCRIPT})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/source ${WORK_DIR}/run)
function(expect what got want)
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${what}: got '${got}', want '${want}'")
  endif()
endfunction()

file(WRITE ${WORK_DIR}/source/gencount.txt "1 2 8 200 20000\n")
foreach(case "15|1 2 8 15 200 20000" "8|1 2 8 200 20000" "1|1 2 8 200 20000" "2|1 2 8 200 20000"
             "300|1 2 8 200 300 20000" "64000|1 2 8 200 20000 64000")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 cores)
  list(GET parts 1 want)
  tv2_private_thread_list(text ${WORK_DIR}/source/gencount.txt ${cores})
  expect("${cores} cores" "${text}" "${want}\n")
endforeach()
# Counts over lines and spaces, and in any order, come out ascending.
file(WRITE ${WORK_DIR}/source/gencount.txt "  200\n 2 1\n\n")
tv2_private_thread_list(text ${WORK_DIR}/source/gencount.txt 4)
expect("a list over lines" "${text}" "1 2 4 200\n")

tv2_build_cores(cores)
if(NOT cores MATCHES "^[1-9][0-9]*$")
  message(SEND_ERROR "the build's cores: '${cores}' is not a count")
endif()

# Laid out where missing, with this build's cores; an edited list stays as it is.
file(WRITE ${WORK_DIR}/source/geninput.txt "10000000\n")
file(WRITE ${WORK_DIR}/source/gencount.txt "1 2\n")
tv2_private_lists_lay_out(${WORK_DIR}/source ${WORK_DIR}/run)
file(READ ${WORK_DIR}/run/geninput.txt iterations)
file(READ ${WORK_DIR}/run/gencount.txt threads)
expect("iterations laid out" "${iterations}" "10000000\n")
tv2_private_thread_list(want ${WORK_DIR}/source/gencount.txt ${cores})
expect("threads laid out" "${threads}" "${want}")
file(WRITE ${WORK_DIR}/run/gencount.txt "4\n")
file(WRITE ${WORK_DIR}/run/geninput.txt "5\n")
tv2_private_lists_lay_out(${WORK_DIR}/source ${WORK_DIR}/run)
file(READ ${WORK_DIR}/run/geninput.txt iterations)
file(READ ${WORK_DIR}/run/gencount.txt threads)
expect("an edited iteration list" "${iterations}" "5\n")
expect("an edited thread list" "${threads}" "4\n")

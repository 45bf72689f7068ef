# tv2_part_setting(<variable> <result>): the value of TV2_TESTS or TV2_BENCH as AUTO, ON or
# OFF, read in any case; an unset one is AUTO. Any other value stops configuring with a
# message, so that the set-up script and the build never read one setting two ways.
function(tv2_part_setting variable result)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    set(${result} AUTO PARENT_SCOPE)
    return()
  endif()
  string(TOUPPER "${${variable}}" value)
  if(NOT value MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "tv2: ${variable} must be AUTO, ON or OFF (in any case), not '${${variable}}'")
  endif()
  set(${result} ${value} PARENT_SCOPE)
endfunction()

# One crafted script through wyrm_script as the content build runs it: a bad
# one must stop the build, say why, and leave no script behind; a whole one
# must pass.
#   cmake -D TOOL=... -D SOURCE=... -D OUT=... -D KIND=event:77 -D DB=... -D SAID=... -P ScriptCheck.cmake
string(REPLACE ":" ";" KIND "${KIND}")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
file(REMOVE "${OUT}")
execute_process(COMMAND "${TOOL}" "${SOURCE}" "${OUT}" ${KIND} "${DB}"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(SAID STREQUAL "")
  if(NOT result EQUAL 0 OR NOT EXISTS "${OUT}")
    message(FATAL_ERROR "A whole script was refused (${result}): ${errors}")
  endif()
  return()
endif()
if(result EQUAL 0 OR EXISTS "${OUT}")
  message(FATAL_ERROR "A bad script was written (${result}): ${errors}")
endif()
string(FIND "${errors}" "${SAID}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "Not said: \"${SAID}\"\nSaid: ${errors}")
endif()

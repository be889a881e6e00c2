# Builds one SQLite file from SQL sources with the sqlite3 shell:
#   cmake -DSQLITE3=<sqlite3> -DOUT=<file.db> -DINPUTS=<a.sql;b.sql> \
#         [-DATTACH=<other.db> -DATTACH_AS=<schema>] -P BuildDatabase.cmake
# The file is made beside its destination and renamed into place only when
# every statement ran, so a failed build never leaves a half-filled database.

foreach(var SQLITE3 OUT INPUTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildDatabase: ${var} is not set")
  endif()
endforeach()

set(tmp "${OUT}.tmp")
set(driver "${OUT}.build.sql")
file(REMOVE "${tmp}" "${driver}")

set(script ".bail on\n")
if(DEFINED ATTACH)
  string(APPEND script "ATTACH DATABASE '${ATTACH}' AS ${ATTACH_AS};\n")
endif()
foreach(input IN LISTS INPUTS)
  string(APPEND script ".read '${input}'\n")
endforeach()
if(DEFINED ATTACH)
  string(APPEND script "DETACH DATABASE ${ATTACH_AS};\n")
endif()
string(APPEND script "VACUUM;\n")
file(WRITE "${driver}" "${script}")

execute_process(COMMAND "${SQLITE3}" "${tmp}"
                INPUT_FILE "${driver}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(REMOVE "${driver}")
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE "${tmp}")
  message(FATAL_ERROR "Building ${OUT} failed:\n${output}${errors}")
endif()
file(RENAME "${tmp}" "${OUT}")

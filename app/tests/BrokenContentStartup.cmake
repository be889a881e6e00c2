# Runs the game in a copy of the game directory whose game database lost a
# column, and expects start-up to stop naming the table and SQLite's error.
# The copy's list of shipped files is made anew for the changed database (as
# for a database built that way), so the start reaches the table.
#   cmake -D GAME=... -D GAME_DIR=... -D SQLITE3=... -D WORK_DIR=... -D SHIPPED_LIST_TOOL=... [-D PRELOAD=...] -P BrokenContentStartup.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/DB")
foreach(db brisale.db server.db user.init.db)
  file(COPY_FILE "${GAME_DIR}/DB/${db}" "${WORK_DIR}/DB/${db}")
endforeach()
execute_process(COMMAND "${SQLITE3}" "${WORK_DIR}/DB/brisale.db"
                        "alter table deck_info rename column size to deck_size;"
                RESULT_VARIABLE broke ERROR_VARIABLE broke_errors)
if(NOT broke EQUAL 0)
  message(FATAL_ERROR "Could not break the copy: ${broke_errors}")
endif()
file(WRITE "${WORK_DIR}/made.txt" "${WORK_DIR}/DB/brisale.db\n${WORK_DIR}/DB/server.db\n${WORK_DIR}/DB/user.init.db\n")
execute_process(COMMAND "${SHIPPED_LIST_TOOL}" "${WORK_DIR}" "${WORK_DIR}/made.txt" "${WORK_DIR}/shipped.lst"
                RESULT_VARIABLE listed ERROR_VARIABLE list_errors)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "Could not list the copy's files: ${list_errors}")
endif()

# PRELOAD keeps the GL driver loaded to the end (see GlDriverStaysLoaded.cpp).
set(preload)
if(PRELOAD)
  set(preload "${CMAKE_COMMAND}" -E env "LD_PRELOAD=${PRELOAD}")
endif()
execute_process(COMMAND ${preload} "${GAME}" WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(EXISTS "${WORK_DIR}/wyrmhollow.log")
  file(READ "${WORK_DIR}/wyrmhollow.log" log)
else()
  set(log "")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

if(result EQUAL 0)
  message(FATAL_ERROR "The game started on a broken game database:\n${output}${errors}")
endif()
foreach(expected "no such column: size" "from deck_info" "table deck_info of the game database")
  string(FIND "${errors}" "${expected}" on_stderr)
  string(FIND "${log}" "${expected}" in_log)
  if(on_stderr EQUAL -1 OR in_log EQUAL -1)
    message(FATAL_ERROR "Start-up did not say \"${expected}\".\nstderr:\n${errors}\nlog:\n${log}")
  endif()
endforeach()
message(STATUS "Start-up named the broken table:\n${errors}")

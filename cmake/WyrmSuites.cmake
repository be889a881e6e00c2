# Run at build time, after a test program links: lists its GoogleTest suites
# and writes a CTest file with one test per suite (one process per suite).
#   -D TEST_EXECUTABLE=... -D TEST_NAME=... -D TEST_LABEL=... -D TEST_DIR=...
#   -D CTEST_FILE=... [-D TEST_ENV=...]
# A program just linked can still be held open for writing for a moment on a
# busy machine ("Text file busy"): try again before failing the build.
foreach(attempt RANGE 5)
  execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_DIR}"
    TIMEOUT 120
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(result EQUAL 0 OR NOT "${result}${errors}" MATCHES "busy")
    break()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 2)
endforeach()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}${errors}")
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with "."; a typed or
  # parameterised suite carries a "# TypeParam = ..." comment.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_" AND NOT suite MATCHES "/DISABLED_")
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

# A fresh build has no record of how long each test ran: the screenshot
# programs' suites, the longest by far, are started first, so that a
# two-core run does not end on one of them with the other core idle.
set(cost 0)
if(TEST_NAME MATCHES "_gl_tests$")
  set(cost 20)
endif()
set(content "# Written by WyrmSuites.cmake from ${TEST_EXECUTABLE}\n")
foreach(suite IN LISTS suites)
  set(name "${TEST_NAME}.${suite}")
  string(APPEND content
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${TEST_LABEL}]==]"
    " WORKING_DIRECTORY [==[${TEST_DIR}]==] COST ${cost})\n")
  if(TEST_ENV)
    string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${TEST_ENV}]==])\n")
  endif()
endforeach()
if(NOT suites)
  string(APPEND content "message(WARNING [==[${TEST_EXECUTABLE} holds no tests]==])\n")
endif()
file(WRITE "${CTEST_FILE}" "${content}")

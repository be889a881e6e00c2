# Runs the layer check on a small tree of offending and allowed includes and
# expects it to refuse exactly the offenders, by the floors of Layers.txt.
#   cmake -D BUILD_DIR=... -P WyrmLayerCheckSelftest.cmake
set(tree "${BUILD_DIR}/tree")
file(REMOVE_RECURSE "${BUILD_DIR}")
# file | the header it includes | refused?
set(cases
    "client/core/Screen.h|server/user/BrisaleUser.h|refused"
    "client/town/Shop.cpp|server/db/DBItems.h|refused"
    "ui/Box.cpp|server/session/BrisaleSession.h|refused"
    "server/session/Handler.cpp|client/core/Player.h|refused"
    "server/user/User.cpp|platform/Window.h|refused"
    "gamedata/Model.h|client/core/Player.h|refused"
    "client/core/Kit.h|gamedata/GameManager.h|allowed"
    "client/testkit/Road.h|server/testkit/CharacterDbFixture.h|allowed"
    "client/testkit/Road.h|server/session/BrisaleSession.h|allowed"
    "client/town/tests/ShopTest.cpp|server/user/BrisaleUser.h|allowed"
    "app/Game.cpp|server/session/BrisaleSession.h|allowed")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 header)
  file(APPEND "${tree}/${source}" "#include \"${header}\"\n")
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -D SOURCE_DIR=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/WyrmLayerCheck.cmake
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${BUILD_DIR}")
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a client library that includes the server:\n${output}${errors}")
endif()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 header)
  list(GET fields 2 verdict)
  string(FIND "${errors}" "${source} includes ${header}" at)
  if(verdict STREQUAL "refused" AND at EQUAL -1)
    message(FATAL_ERROR "The layer check did not refuse ${source} including ${header}:\n${errors}")
  elseif(verdict STREQUAL "allowed" AND NOT at EQUAL -1)
    message(FATAL_ERROR "The layer check refused ${source} including ${header}:\n${errors}")
  endif()
endforeach()
message(STATUS "The layer check refused the offending includes and let the others pass.")

# Runs the layer check on a small tree of offending and allowed includes and
# expects it to refuse exactly the offenders, by the floors of Layers.txt.
#   cmake -D BUILD_DIR=... -P WyrmLayerCheckSelftest.cmake
set(tree "${BUILD_DIR}/tree")
file(REMOVE_RECURSE "${BUILD_DIR}")
# file | the header it includes | refused?
# A header written as <...> or with spaces, or as a path from the file's own
# folder, is written so in the file and named from the root in the refusal.
set(cases
    "client/core/Screen.h|server/user/BrisaleUser.h|refused"
    "client/town/Shop.cpp|server/db/DBItems.h|refused"
    "ui/Box.cpp|server/session/BrisaleSession.h|refused"
    "server/session/Handler.cpp|client/core/Player.h|refused"
    "server/user/User.cpp|platform/Window.h|refused"
    "gamedata/Model.h|client/core/Player.h|refused"
    "client/core/Angled.cpp|<server/user/BrisaleUser.h>|refused|server/user/BrisaleUser.h"
    "client/town/Climbs.cpp|../../server/db/DBItems.h|refused|server/db/DBItems.h"
    "client/town/Spaced.cpp| #  include   \"server/db/DBGold.h\"|refused|server/db/DBGold.h"
    "ui/AngledSpaced.cpp|#include<server/session/Queue.h>|refused|server/session/Queue.h"
    "framework/Beside.cpp|../gamedata/Model.h|refused|gamedata/Model.h"
    "client/core/Kit.h|gamedata/GameManager.h|allowed"
    "client/core/Near.cpp|Kit.h|allowed|client/core/Kit.h"
    "client/town/Down.cpp|../core/Kit.h|allowed|client/core/Kit.h"
    "client/core/System.cpp|<vector>|allowed|vector"
    "client/testkit/Road.h|server/testkit/CharacterDbFixture.h|allowed"
    "client/testkit/Road.h|server/session/BrisaleSession.h|allowed"
    "client/town/tests/ShopTest.cpp|server/user/BrisaleUser.h|allowed"
    "client/town/tests/ClimbTest.cpp|../../../server/user/BrisaleUser.h|allowed|server/user/BrisaleUser.h"
    "app/Game.cpp|server/session/BrisaleSession.h|allowed")
# The line a case writes, and the header the refusal names.
function(_case_fields case source_var line_var header_var verdict_var)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 written)
  list(GET fields 2 verdict)
  list(LENGTH fields count)
  set(header "${written}")
  if(count GREATER 3)
    list(GET fields 3 header)
  endif()
  if(written MATCHES "#")
    set(line "${written}")
  elseif(written MATCHES "^<")
    set(line "#include ${written}")
  else()
    set(line "#include \"${written}\"")
  endif()
  set(${source_var} "${source}" PARENT_SCOPE)
  set(${line_var} "${line}" PARENT_SCOPE)
  set(${header_var} "${header}" PARENT_SCOPE)
  set(${verdict_var} "${verdict}" PARENT_SCOPE)
endfunction()
foreach(case IN LISTS cases)
  _case_fields("${case}" source line header verdict)
  file(APPEND "${tree}/${source}" "${line}\n")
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
  _case_fields("${case}" source line header verdict)
  string(FIND "${errors}" "${source} includes ${header}" at)
  if(verdict STREQUAL "refused" AND at EQUAL -1)
    message(FATAL_ERROR "The layer check did not refuse ${source} including ${header}:\n${errors}")
  elseif(verdict STREQUAL "allowed" AND NOT at EQUAL -1)
    message(FATAL_ERROR "The layer check refused ${source} including ${header}:\n${errors}")
  endif()
endforeach()
message(STATUS "The layer check refused the offending includes and let the others pass.")

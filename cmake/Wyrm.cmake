# wyrm_library(<name> SOURCES ... [DEPS ...])
# One static library per subsystem folder; headers are included as "folder/File.h"
# from the repository root.
function(wyrm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# wyrm_tests(<name> LABEL <label> SOURCES ... [DEPS ...])
# One test program per library; every test is registered with CTest under the label.
function(wyrm_tests name)
  if(NOT WYRM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wyrm_testkit GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE WYRM_GAME_DIR="${WYRM_GAME_DIR}"
                                             WYRM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/WyrmLinkCheck.cmake)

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

# wyrm_tests(<name> LABEL <label> SOURCES ... [DEPS ...] [ENV VAR=value ...])
# One test program per library. Each GoogleTest suite becomes one CTest test
# ("<name>.<Suite>", run with --gtest_filter=<Suite>.*) under the label: one
# process per suite keeps thousands of cases quick on a small machine. The
# suites are listed after every link, so a new suite needs no re-configure.
function(wyrm_tests name)
  if(NOT WYRM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wyrm_testkit GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE WYRM_GAME_DIR="${WYRM_GAME_DIR}"
                                             WYRM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_NAME=${name}
            -D TEST_LABEL=${ARG_LABEL}
            -D TEST_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D CTEST_FILE=${suites_file}
            "-D TEST_ENV=${ARG_ENV}"
            -P ${PROJECT_SOURCE_DIR}/cmake/WyrmSuites.cmake
    VERBATIM)
  # CTest reads the list when it runs; before the first build it says so.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

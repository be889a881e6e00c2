# Configures the project with WYRM_LINK_CHECK_SELFTEST=ON and expects the
# platform link check to refuse it, naming both offenders.
#   cmake -D SOURCE_DIR=... -D BUILD_DIR=... -P WyrmLinkCheckSelftest.cmake
file(REMOVE_RECURSE "${BUILD_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G Ninja
          -DWYRM_LINK_CHECK_SELFTEST=ON -DWYRM_TESTS=OFF -DWYRM_BENCHMARKS=OFF
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${BUILD_DIR}")
if(result EQUAL 0)
  message(FATAL_ERROR "The configure passed although a library links SDL2 and one OpenAL:\n${output}${errors}")
endif()
foreach(expected
    "wyrm_link_check_selftest -> wyrm_platform_sdl -> PkgConfig::SDL2"
    "wyrm_link_check_selftest_raw -> openal")
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The configure failed without naming \"${expected}\":\n${errors}")
  endif()
endforeach()
message(STATUS "The platform link check refused the offending libraries.")

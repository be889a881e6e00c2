# Every include points down the floors of cmake/Layers.txt and stays in its
# wing: a source may include its own floor and those below it, never one
# above, and never the other half's wing unless Layers.txt says it sees it.
# Tests (files under a tests/ folder) may include either wing, any test kit
# and the platform back ends they draw through.
#   cmake -D SOURCE_DIR=... -P WyrmLayerCheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/WyrmLayers.cmake)
wyrm_read_layers(layer)

set(prefixes ${layer_FOLDERS})
# Longest folder first, so platform/sdl wins over platform.
list(SORT prefixes COMPARE STRING ORDER DESCENDING)

# The layer folder a path lies in, or "" outside the layers.
function(_wyrm_layer_of path out)
  foreach(prefix IN LISTS prefixes)
    string(LENGTH "${prefix}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${prefix}/")
      set(${out} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(offences)
foreach(prefix IN LISTS prefixes)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${prefix}/*.h ${SOURCE_DIR}/${prefix}/*.cpp)
  foreach(source IN LISTS sources)
    _wyrm_layer_of(${source} from)
    if(NOT from STREQUAL prefix)
      continue()
    endif()
    set(is_test FALSE)
    if(source MATCHES "(^|/)tests/")
      set(is_test TRUE)
    endif()
    set(wing "${layer_WING_${from}}")
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      _wyrm_layer_of(${header} to)
      if(NOT to)
        continue()
      endif()
      set(to_wing "${layer_WING_${to}}")
      if(layer_RANK_${to} GREATER layer_RANK_${from})
        if(is_test AND (header MATCHES "(^|/)(testkit|gltestkit)/" OR layer_RANK_${to} EQUAL layer_RANK_platform/sdl))
          continue()
        endif()
        list(APPEND offences "${source} includes ${header} (${from} is below ${to})")
      elseif(wing AND to_wing AND NOT wing STREQUAL to_wing AND NOT is_test
             AND NOT "${layer_SEES_${from}}" STREQUAL to_wing)
        list(APPEND offences "${source} includes ${header} (${from} of the ${wing} wing, ${to} of the ${to_wing})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Includes that point up a layer or into the other wing:\n  ${text}")
endif()
message(STATUS "Every include points down the layers and stays in its wing.")

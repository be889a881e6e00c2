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

# The header an include names, as a path from the root: a quoted name beside
# the including file (or one that climbs with "../") is read from there, as
# the compiler reads it; any other from the root (the one include folder).
# "" for one that climbs out of the tree.
function(_wyrm_resolve source_dir mark written out)
  set(header "${written}")
  if(mark STREQUAL "\"" AND (written MATCHES "^\\.\\.?/" OR EXISTS "${SOURCE_DIR}/${source_dir}/${written}"))
    if(source_dir)
      set(header "${source_dir}/${written}")
    endif()
  endif()
  cmake_path(SET header NORMALIZE "${header}")
  if(header MATCHES "^\\.\\./" OR header STREQUAL "..")
    set(header "")
  endif()
  set(${out} "${header}" PARENT_SCOPE)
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
    get_filename_component(source_dir "${source}" DIRECTORY)
    # Every form: "..." and <...>, spaces anywhere before the name.
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">].*$" "\\1" mark "${line}")
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">].*$" "\\2" written "${line}")
      _wyrm_resolve("${source_dir}" "${mark}" "${written}" header)
      if(NOT header)
        continue()
      endif()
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

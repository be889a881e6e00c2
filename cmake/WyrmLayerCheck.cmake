# Every include points down the layers: a source may include its own layer
# and those below it, never one above. Tests (files under a tests/ folder) may
# also include any test kit and the platform back ends they draw through.
#   cmake -D SOURCE_DIR=... -P WyrmLayerCheck.cmake
# The client's screen libraries stand in the order their libraries link
# (pets, social, town, adventure). The back ends (SDL2, OpenAL, GL) sit just
# below the application, the only one that links them.
set(layers
    framework gamedata server/db server/user server/session server/testkit
    platform sound graphics ui client/core client/testkit
    client/pets client/social client/town client/adventure
    "platform/sdl sound/openal graphics/gl graphics/gltestkit" app)

set(rank 0)
set(prefixes)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
    list(APPEND prefixes ${folder})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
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
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      _wyrm_layer_of(${header} to)
      if(NOT to OR NOT rank_${to} GREATER rank_${from})
        continue()
      endif()
      if(is_test AND (header MATCHES "(^|/)(testkit|gltestkit)/" OR rank_${to} EQUAL rank_platform/sdl))
        continue()
      endif()
      list(APPEND offences "${source} includes ${header} (${from} is below ${to})")
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Includes that point up a layer:\n  ${text}")
endif()
message(STATUS "Every include points down the layers.")

# Only the platform back ends (SDL2 window and input, GL renderer, OpenAL
# sound), their own tests and the game executable may link SDL2, GL or OpenAL.
# wyrm_check_platform_links() walks every target's link libraries, through
# every target they name, and stops the configure when another one reaches a
# platform library.

# Marks a target (when it exists) as allowed to link the platform libraries.
function(wyrm_allow_platform_link target)
  if(TARGET ${target})
    set_property(TARGET ${target} PROPERTY WYRM_PLATFORM_LINK TRUE)
  endif()
endfunction()

# A library item that is SDL2, OpenGL (GL, GLX, EGL, OpenGL, libepoxy) or OpenAL:
# by file or link name, or by an imported target's name (PkgConfig::SDL2), since
# an imported target of another directory cannot be looked into from here.
function(_wyrm_is_platform_item item out)
  set(result FALSE)
  get_filename_component(base "${item}" NAME)
  string(TOLOWER "${base}" base)
  string(TOLOWER "${item}" lower)
  if(base MATCHES "^(lib)?(sdl2|sdl2main|gl|glx|egl|opengl|epoxy|openal)([.-].*)?$"
     OR lower MATCHES "^(sdl2::|opengl::|openal::)"
     OR lower MATCHES "::(sdl2|sdl2main|gl|glx|egl|opengl|epoxy|openal)$"
     OR lower MATCHES "^-l(sdl2|gl|glx|egl|opengl|epoxy|openal)$")
    set(result TRUE)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The link items of a target, generator expressions reduced to the names in them.
function(_wyrm_link_items target out)
  set(items)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "UTILITY" OR type STREQUAL "GLOBAL_TARGET")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(properties INTERFACE_LINK_LIBRARIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND properties LINK_LIBRARIES)
  endif()
  foreach(property IN LISTS properties)
    get_target_property(values ${target} ${property})
    if(values)
      foreach(value IN LISTS values)
        # $<LINK_ONLY:x>, $<$<CONFIG:Debug>:x> and the like: keep what they name.
        string(REGEX REPLACE "\\$<[A-Za-z_]+:" "" value "${value}")
        string(REGEX REPLACE "\\$<\\$<[^>]*>:" "" value "${value}")
        string(REPLACE ">" "" value "${value}")
        # Names linked from another directory carry "::@(directory id)".
        string(REGEX REPLACE "::@\\(.*\\)$" "" value "${value}")
        string(REGEX REPLACE "^::@" "" value "${value}")
        if(value)
          list(APPEND items "${value}")
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# The first platform item a target reaches, and the path to it ("a -> b -> SDL2").
function(_wyrm_platform_path target out)
  set(seen ${target})
  set(queue ${target})
  set(path_${target} "${target}")
  while(queue)
    list(POP_FRONT queue current)
    _wyrm_link_items(${current} items)
    foreach(item IN LISTS items)
      _wyrm_is_platform_item("${item}" platform)
      if(platform)
        set(${out} "${path_${current}} -> ${item}" PARENT_SCOPE)
        return()
      endif()
      if(TARGET "${item}")
        get_target_property(aliased "${item}" ALIASED_TARGET)
        if(aliased)
          set(item ${aliased})
        endif()
        if(NOT item IN_LIST seen)
          list(APPEND seen ${item})
          list(APPEND queue ${item})
          set(path_${item} "${path_${current}} -> ${item}")
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_wyrm_directory_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _wyrm_directory_targets(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(wyrm_check_platform_links)
  _wyrm_directory_targets(${CMAKE_SOURCE_DIR} targets)
  set(offenders)
  foreach(target IN LISTS targets)
    get_target_property(allowed ${target} WYRM_PLATFORM_LINK)
    if(allowed)
      continue()
    endif()
    _wyrm_platform_path(${target} path)
    if(path)
      list(APPEND offenders "  ${path}")
    endif()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR "Only the platform back ends and the game executable may link SDL2, GL or OpenAL; "
                        "these targets do:\n${text}\n"
                        "Reach the platform through the interfaces in platform/ and sound/ instead.")
  endif()
endfunction()

# A project library named in a link that this configuration does not build
# (a kit only made with tests on, say) would only fail at link time, as
# "-lwyrm_..."; stop the configure instead, naming who links it.
function(wyrm_check_project_links)
  _wyrm_directory_targets(${CMAKE_SOURCE_DIR} targets)
  set(missing)
  foreach(target IN LISTS targets)
    _wyrm_link_items(${target} items)
    foreach(item IN LISTS items)
      if(item MATCHES "^wyrm_[A-Za-z0-9_]+$" AND NOT TARGET "${item}")
        list(APPEND missing "  ${target} -> ${item}")
      endif()
    endforeach()
  endforeach()
  if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing "\n" text)
    message(FATAL_ERROR "These targets link project libraries this configuration does not build:\n${text}")
  endif()
endfunction()

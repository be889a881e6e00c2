include(${CMAKE_CURRENT_LIST_DIR}/WyrmLinkCheck.cmake)

# Sources per batch (libraries; tests have their own). 0 puts each library or test program in one batch: a
# quick way to find file-local names that would clash in some batch.
set(WYRM_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per batch in a unity build (0: one batch per target)")
set(WYRM_UNITY_TEST_BATCH_SIZE 16 CACHE STRING "Test sources per batch in a unity build (0: one batch per program)")

# LeakSanitizer settings for tests that load Mesa or the X11 client libraries.
# GCC 12's sanitizer runtime takes a malloc'd dynamic TLS block at a certain page
# offset for an old glibc header and reads garbage as its bounds; Mesa's loaded
# driver has such blocks, and now and then the leak check's tracer crashed at
# exit. Not intercepting __tls_get_addr stops that; the suppressions name the
# driver libraries only.
set(WYRM_LSAN_GL "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan_mesa.supp:intercept_tls_get_addr=0")
set(WYRM_LSAN_WINDOW
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/platform/sdl/tests/lsan.supp:intercept_tls_get_addr=0")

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
  # WYRM_UNITY_LIBRARIES: sources in batches of sixteen, well under half the
  # compile time of file by file (sixteen rather than eight: a sixth less for
  # the libraries; see wyrm_tests).
  if(WYRM_UNITY_LIBRARIES AND NOT name IN_LIST WYRM_UNITY_SKIP_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WYRM_UNITY_BATCH_SIZE})
    wyrm_unity_skip(${ARG_SOURCES})
  endif()
endfunction()

# Libraries compiled file by file even with WYRM_UNITY_LIBRARIES on.
set(WYRM_UNITY_SKIP_LIBRARIES)

# wyrm_unity_skip(<sources>...): those listed in WYRM_UNITY_SKIP compile alone.
function(wyrm_unity_skip)
  foreach(file IN LISTS ARGN)
    get_filename_component(file ${file} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    if(rel IN_LIST WYRM_UNITY_SKIP)
      set_source_files_properties(${file} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Sources whose file-local names still clash with another file of their
# library or test program; they compile alone until renamed.
set(WYRM_UNITY_SKIP)

# wyrm_tests(<name> LABEL <label> SOURCES ... [DEPS ...] [ENV VAR=value ...] [GL] [CONTENT])
# One test program. Each GoogleTest suite becomes one CTest test
# ("<name>.<Suite>", run with --gtest_filter=<Suite>.*) under the label: one
# process per suite keeps thousands of cases quick on a small machine. The
# suites are listed after every link, so a new suite needs no re-configure.
# GL: the program draws through the GL back end off-screen (SDL's offscreen
# driver, the UI shaders; Mesa's leaks suppressed, its driver kept loaded to
# the end so its frames name it). CONTENT: it reads the built
# game directory.
function(wyrm_tests name)
  if(NOT WYRM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GL;CONTENT" "LABEL" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wyrm_testkit GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE WYRM_GAME_DIR="${WYRM_GAME_DIR}"
                                             WYRM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # WYRM_UNITY_TESTS: test sources in batches of sixteen. Each file spends
  # most of its compile time on the same headers (GoogleTest, the fixtures)
  # and on the inline code they bring, so a batch costs little more than one
  # file (sixteen rather than eight: an eighth less for the whole tree);
  # but the files of a batch share their anonymous namespaces, so file-local
  # names must not clash (name them after the file: kShopStaff, not kStaff).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${WYRM_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE ${WYRM_UNITY_TEST_BATCH_SIZE})
  if(WYRM_UNITY_TESTS)
    # In a batch every test file is an included file, and GCC takes a fixture
    # in an anonymous namespace there for one in a header.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    wyrm_unity_skip(${ARG_SOURCES})
  endif()
  if(WYRM_SANITIZE)
    # The libraries the tests run are optimised (-O1); the test sources are
    # not: their assertion macros make -O1 cost twice the compile time, for
    # little run time. The game's own sources keep line tables for the
    # sanitizers' reports; a frame in a test names its function only (a fifth
    # of the tests' compile time), and a failed assertion says its own line.
    # The null and alignment checks on every reference the assertion macros
    # bind cost a fifth of the compile time; in test code a null pointer
    # still stops the test (AddressSanitizer's SEGV report), and the game's
    # own sources keep every check.
    target_compile_options(${name} PRIVATE -O0 -g0 -fno-sanitize=alignment,null)
    # A sanitised position-independent program spends a second of CPU at
    # every start applying two million relocations (AddressSanitizer's
    # descriptions of the globals); ctest starts one per suite.
    target_link_options(${name} PRIVATE -no-pie)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    # The optimised tree: the libraries under test are built at -O2 as the
    # game ships them; the tests' own sources, which only call them, at -O0:
    # two thirds of the compile time of -O1.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(ARG_GL)
    target_link_libraries(${name} PRIVATE wyrm_graphics_gl wyrm_gl_testkit wyrm_gl_driver_stays wyrm_platform_sdl)
    wyrm_allow_platform_link(${name})
    add_dependencies(${name} wyrm_shaders)
    list(APPEND ARG_ENV "${WYRM_LSAN_GL}")
  endif()
  if(ARG_CONTENT)
    add_dependencies(${name} wyrm_content wyrm_shipped_list)
  endif()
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

# wyrm_library_tests(<stem> LABEL <label> [DEPS ...] [ENV ...] [GL] [CONTENT] [EXCLUDE <regex> ...])
# At most two test programs per library, from every .cpp under the folder's
# tests/ (new files join on the next build, no CMake edit): <stem>_tests, and
# <stem>_gl_tests for those in a folder whose name ends in "gl" (tests/gl/,
# tests/mail_gl/), drawn by the GL back end off-screen. GL makes <stem>_tests
# itself a GL program (the GL back end's own tests). Files whose path below
# tests/ matches an EXCLUDE expression are left to programs of their own.
# Fewer, larger programs: each link of a sanitised program costs far more
# than compiling one more file into it.
function(wyrm_library_tests stem)
  if(NOT WYRM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GL;CONTENT" "LABEL" "DEPS;ENV;EXCLUDE" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.cpp)
  set(plain)
  set(gl)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${root} ${file})
    set(skip FALSE)
    foreach(pattern IN LISTS ARG_EXCLUDE)
      if(rel MATCHES "${pattern}")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(rel MATCHES "(^|/)[^/]*gl/")
      list(APPEND gl ${file})
    else()
      list(APPEND plain ${file})
    endif()
  endforeach()
  set(flags)
  if(ARG_CONTENT)
    list(APPEND flags CONTENT)
  endif()
  if(plain)
    if(ARG_GL)
      list(APPEND plain_flags GL)
    endif()
    wyrm_tests(${stem}_tests LABEL ${ARG_LABEL} SOURCES ${plain} DEPS ${ARG_DEPS} ENV ${ARG_ENV} ${flags} ${plain_flags})
  endif()
  if(gl)
    wyrm_tests(${stem}_gl_tests LABEL ${ARG_LABEL} SOURCES ${gl} DEPS ${ARG_DEPS} ENV ${ARG_ENV} GL ${flags})
  endif()
endfunction()

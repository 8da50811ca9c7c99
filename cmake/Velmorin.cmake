# Helpers that keep every folder's CMakeLists.txt to one or two lines.
# A folder's target name is its path from the project root with "/" -> "_"
# (platform/rtl -> platform_rtl, tests/platform/rtl -> tests_platform_rtl).

function(velmorin_folder_target out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Most of a file's compile time goes to parsing the standard library and, in
# the tests, GoogleTest. They are compiled once per build into two precompiled
# headers that every library and program shares (their compile flags are the
# same throughout a build folder).
set(VELMORIN_PRECOMPILED_HEADERS
  <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <span> <sstream> <string> <string_view>
  <thread> <utility> <vector>)
# ccache takes a file compiled with a precompiled header only when allowed to
# trust the header's macros and time stamps.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled/Empty.cpp CONTENT "")
add_library(velmorin_precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled/Empty.cpp)
target_precompile_headers(velmorin_precompiled PRIVATE ${VELMORIN_PRECOMPILED_HEADERS})
# A test program's own code is glue around the libraries it tests, which keep
# the build type's optimisation and full debug info. In a release build with
# debug info (the default) it is optimised less and has line tables only:
# that halves the time of compiling the tests. Backtraces and breakpoints
# still show a test's files and lines; a debugger shows no local variables
# of the test's own functions (the Debug build of --sanitize has them).
set(VELMORIN_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
add_library(velmorin_test_precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled/Empty.cpp)
target_compile_options(velmorin_test_precompiled PRIVATE ${VELMORIN_TEST_COMPILE_OPTIONS})
target_link_libraries(velmorin_test_precompiled PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(velmorin_test_precompiled PRIVATE ${VELMORIN_PRECOMPILED_HEADERS} <gmock/gmock.h>
                                                            <gtest/gtest.h>)

# These targets and the replay driver below are steps of the build, not
# libraries: CMake's graph of the libraries (cmake --graphviz) leaves them out.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CMakeGraphVizOptions.cmake
     CONTENT "set(GRAPHVIZ_IGNORE_TARGETS \"^velmorin_\")\n")

# velmorin_precompiled_headers(<target> [TESTS]): <target> is compiled with the
# shared precompiled header (with TESTS, the one that also holds GoogleTest).
# GCC 12 does not keep the diagnostic pragmas of a precompiled header, and
# with them goes libstdc++'s own silencing of three warnings that misfire on
# its inlined string code; they are silenced for the whole target instead.
function(velmorin_precompiled_headers target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  set(headers velmorin_precompiled)
  if(ARG_TESTS)
    set(headers velmorin_test_precompiled)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${headers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# A test program is compiled in batches of this many files (a unity build),
# which share one parse of the project's headers. A file that includes Xlib is
# compiled on its own: Xlib's macros (None, Screen, ...) would break the
# class library's headers in the files after it. GCC's warning on a class
# deriving from a type of an anonymous namespace is meant for headers; in a
# batch every test file is an included file.
set(VELMORIN_TEST_UNITY_BATCH 8 CACHE STRING "Files per batch of a test program's unity build")
function(velmorin_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORIN_TEST_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} xlib REGEX "^#include <X11/")
    if(xlib)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# velmorin_library(DEPS <targets...>): every .cpp of the folder, one static library.
function(velmorin_library)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  velmorin_folder_target(target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder without .cpp files (headers only, or empty) is an interface
    # library: it passes on its include folder and its DEPS.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  velmorin_precompiled_headers(${target})
endfunction()

# The environment of every test run by ctest, as test properties: a machine or
# data folder that a test reaches without a temporary machine of its own lands
# in the build tree, never in the user's home. One variable per property, as a
# list value would be split up on its way through test discovery.
function(velmorin_test_environment out)
  set(home ${PROJECT_BINARY_DIR}/test-home)
  set(${out} ENVIRONMENT "VELMORIN_MACHINE=${home}/velmorin-machine"
             ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${home}/data" PARENT_SCOPE)
endfunction()

# velmorin_tests(DEPS <targets...> [OWN_MAIN]): every .cpp of the test folder,
# one GoogleTest executable registered with ctest.
function(velmorin_tests)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "DEPS" ${ARGN})
  velmorin_folder_target(target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  velmorin_precompiled_headers(${target} TESTS)
  target_compile_options(${target} PRIVATE ${VELMORIN_TEST_COMPILE_OPTIONS})
  velmorin_unity_build(${target})
  target_compile_definitions(${target} PRIVATE
    VELMORIN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELMORIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  velmorin_test_environment(environment)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 ${environment})
endfunction()

# The fuzz targets' replay driver, compiled once for all of them.
if(NOT VELMORIN_FUZZ)
  add_library(velmorin_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
endif()

# velmorin_fuzzers(DEPS <targets...>): each .cpp of the folder is one fuzz target
# (LLVMFuzzerTestOneInput). With VELMORIN_FUZZ it is a libFuzzer binary; otherwise
# it is built with a small driver and ctest replays its seed corpus
# tests/fixtures/fuzz/<target>/ through it, so every target keeps compiling and
# its seeds keep passing (under the sanitizers in CI).
function(velmorin_fuzzers)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    set(target fuzz_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    if(VELMORIN_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
      # (With -fsanitize=fuzzer a target's flags differ from the shared header's.)
      velmorin_precompiled_headers(${target})
      target_link_libraries(${target} PRIVATE velmorin_fuzz_replay)
      add_test(NAME ${target}.replay
               COMMAND ${target} ${PROJECT_SOURCE_DIR}/tests/fixtures/fuzz/${name})
      velmorin_test_environment(environment)
      set_tests_properties(${target}.replay PROPERTIES ${environment})
    endif()
  endforeach()
endfunction()

# velmorin_benchmarks(DEPS <targets...> [OWN_MAIN]): every .cpp of the folder,
# one Google Benchmark executable. Benchmarks are built, never run by ctest.
function(velmorin_benchmarks)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "DEPS" ${ARGN})
  velmorin_folder_target(target)
  find_package(benchmark REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE benchmark::benchmark_main)
  endif()
  velmorin_precompiled_headers(${target})
endfunction()

# velmorin_resources(<target> <folder>...): embeds every file under the
# folders, laid out as docs/RESOURCES.md describes, into <target>: the
# resources are registered for HInstance before main runs, and the version
# block goes into the program file's version section.
function(velmorin_resources target)
  set(inputs)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
    list(APPEND inputs ${files})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ResourceEmbedder ${output} ${ARGN}
    DEPENDS ResourceEmbedder ${inputs}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE platform_win_kernel)
endfunction()

# velmorin_version_block(<target> <folder>): gives <target> (a stand-in
# library of the setup) the version block of <folder>/VERSION/1.txt and
# nothing else: no platform, no registration.
function(velmorin_version_block target folder)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ResourceEmbedder --version-only ${output} ${folder}
    DEPENDS ResourceEmbedder ${inputs}
    COMMENT "Embedding the version of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

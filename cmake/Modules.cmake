# Each folder of engine/, game/, tools/ and tests/ brings its own CMakeLists.txt, so that
# independent modules build and fail on their own.

function(ov_add_subdirs root)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${root} ${CMAKE_SOURCE_DIR}/${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${root}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${root}/${child} ${CMAKE_BINARY_DIR}/${root}/${child})
    endif()
  endforeach()
endfunction()

# ov_library(<target> [DEPS targets...]): a static library from every .cpp of the current folder tree.
function(ov_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# ov_test(<name> LABEL <label> DEPS targets...): one GoogleTest program from the current folder.
function(ov_test name)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
      OV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OV_BINARY_DIR="${CMAKE_BINARY_DIR}"
      OV_RESOURCE_DIR="${ORBVORTEX_RESOURCE_DIR}")
  include(GoogleTest)
  # Tests never reach out to the network; those that need a server run one on 127.0.0.1.
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT ORBVORTEX_REACHABLE=0
                       DISCOVERY_TIMEOUT 60)
endfunction()

# ov_fuzz(<name> SOURCE file DEPS targets... CORPUS dir): a libFuzzer target under clang, or the same
# entry point behind a small random-input driver elsewhere; both get a short smoke run in CTest.
function(ov_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "DEPS" ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(${name} ${ARG_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer writes new inputs into its first corpus folder: give it a scratch one in the build tree.
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${scratch})
    set(run_args -runs=4000 -max_len=4096 ${scratch})
  else()
    add_executable(${name} ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp)
    set(run_args --runs 4000)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_test(NAME ${name}-smoke COMMAND ${name} ${run_args} ${ARG_CORPUS})
  set_tests_properties(${name}-smoke PROPERTIES LABELS fuzz-smoke TIMEOUT 300)
endfunction()

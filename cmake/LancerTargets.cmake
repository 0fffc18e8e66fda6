# Shared compile settings and the helpers every folder uses to declare its targets.

add_library(lancer_options INTERFACE)
target_compile_options(lancer_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(LANCER_WERROR)
  target_compile_options(lancer_options INTERFACE -Werror)
endif()
if(LANCER_SANITIZE STREQUAL "address")
  target_compile_options(lancer_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(lancer_options INTERFACE -fsanitize=address,undefined)
elseif(LANCER_SANITIZE STREQUAL "thread")
  target_compile_options(lancer_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lancer_options INTERFACE -fsanitize=thread)
elseif(NOT LANCER_SANITIZE STREQUAL "")
  message(FATAL_ERROR "LANCER_SANITIZE must be empty, address or thread, not '${LANCER_SANITIZE}'")
endif()

# lancer_library(NAME SOURCES ... DEPS ...): a static library rooted at src/ for includes.
function(lancer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC lancer_options ${ARG_DEPS})
endfunction()

# lancer_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(lancer_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE lancer_options lancer_testing ${ARG_DEPS} GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()

# lancer_bench(NAME SOURCES ... DEPS ...): a Google Benchmark executable.
function(lancer_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lancer_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY LANCER_BENCHMARKS ${name})
endfunction()

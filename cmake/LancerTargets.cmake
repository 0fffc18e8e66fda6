# Shared compile settings and the helpers every folder uses to declare its targets.

add_library(lancer_options INTERFACE)
target_compile_options(lancer_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(LANCER_WERROR)
  target_compile_options(lancer_options INTERFACE -Werror)
endif()
# Debug info compressed: the debug and sanitizer trees together once filled a CI machine's disk.
target_compile_options(lancer_options INTERFACE $<$<CONFIG:Debug>:-gz>)
target_link_options(lancer_options INTERFACE $<$<CONFIG:Debug>:-gz>)
# Sanitizer builds keep asserts (no NDEBUG) and line tables only (-g1): their reports still name file
# and line. The address tree is unoptimised: at -O1 it took a third longer to compile, more than its
# tests gain in speed; the thread tree keeps -O1, as its few suites run long under the sanitizer.
if(LANCER_SANITIZE STREQUAL "address")
  target_compile_options(lancer_options INTERFACE -O0 -g1 -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(lancer_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
elseif(LANCER_SANITIZE STREQUAL "thread")
  target_compile_options(lancer_options INTERFACE -O1 -g1 -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lancer_options INTERFACE -fsanitize=thread)
elseif(NOT LANCER_SANITIZE STREQUAL "")
  message(FATAL_ERROR "LANCER_SANITIZE must be empty, address or thread, not '${LANCER_SANITIZE}'")
endif()

# lld links the debug trees' test programs in a third of the time GNU ld takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LANCER_HAVE_LLD)
if(LANCER_HAVE_LLD)
  target_link_options(lancer_options INTERFACE -fuse-ld=lld)
endif()

# The standard, GLM and JSON headers most files include, parsed once per tree: one header image for
# the libraries, one for the tests (which add GoogleTest). Unoptimised trees only (debug and the address
# sanitizer's): optimising, GCC 12 reports false array-bounds warnings inside the standard headers when
# they come from an image.
set(LANCER_COMMON_HEADERS "")
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT LANCER_SANITIZE STREQUAL "thread")
  set(LANCER_COMMON_HEADERS <algorithm> <filesystem> <functional> <map> <memory> <optional> <ranges> <sstream>
      <string> <unordered_map> <variant> <vector> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
endif()

# lancer_library(NAME SOURCES ... DEPS ...): a static library rooted at src/ for includes.
function(lancer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC lancer_options ${ARG_DEPS})
  if(LANCER_COMMON_HEADERS AND NOT TARGET lancer_library_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lancer_library_pch.cpp
         CONTENT "// The libraries' shared precompiled header.\n")
    add_library(lancer_library_pch OBJECT ${PROJECT_BINARY_DIR}/lancer_library_pch.cpp)
    target_link_libraries(lancer_library_pch PRIVATE lancer_options glm::glm nlohmann_json::nlohmann_json)
    target_precompile_headers(lancer_library_pch PRIVATE ${LANCER_COMMON_HEADERS})
  endif()
  if(LANCER_COMMON_HEADERS)
    target_precompile_headers(${name} REUSE_FROM lancer_library_pch)
  endif()
endfunction()

# lancer_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(lancer_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE lancer_options lancer_testing ${ARG_DEPS} GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  # Most test files include these. One header image shared by every test target keeps CI builds short
  # and small: a copy per target came to 160 MB each in debug builds.
  if(NOT TARGET lancer_test_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lancer_test_pch.cpp CONTENT "// The tests' shared precompiled header.\n")
    add_library(lancer_test_pch OBJECT ${PROJECT_BINARY_DIR}/lancer_test_pch.cpp)
    target_link_libraries(lancer_test_pch PRIVATE lancer_options GTest::gtest GTest::gmock glm::glm
                                          nlohmann_json::nlohmann_json)
    target_precompile_headers(lancer_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
                              ${LANCER_COMMON_HEADERS})
  endif()
  target_precompile_headers(${name} REUSE_FROM lancer_test_pch)
  # Test names are the suites' own: a parameter's printed value may hold raw bytes and addresses, which
  # would change the names from run to run.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)
endfunction()

# lancer_bench(NAME [OWN_MAIN] SOURCES ... DEPS ...): a Google Benchmark executable; OWN_MAIN when the
# sources define main() (to check what the benchmarks need before they run).
function(lancer_bench name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lancer_options ${ARG_DEPS} benchmark::benchmark)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  endif()
  set_property(GLOBAL APPEND PROPERTY LANCER_BENCHMARKS ${name})
endfunction()

# lancer_embed_text(TARGET FILE path SYMBOL name NAMESPACE ns HEADER header.h): compiles the file's
# bytes into TARGET as `inline constexpr std::string_view <ns>::<name>`, declared in the generated
# HEADER (included as "<header>"). The build reconfigures when the file changes.
function(lancer_embed_text target)
  cmake_parse_arguments(ARG "" "FILE;SYMBOL;NAMESPACE;HEADER" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_FILE})
  file(READ ${ARG_FILE} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_HEADER})
  file(WRITE ${out}.tmp
       "#pragma once\n// Generated from ${ARG_FILE}; do not edit.\n#include <string_view>\n"
       "namespace ${ARG_NAMESPACE} {\n"
       "inline constexpr char ${ARG_SYMBOL}Bytes[] = {${bytes}'\\0'};\n"
       "inline constexpr std::string_view ${ARG_SYMBOL}{${ARG_SYMBOL}Bytes, ${size}};\n}\n")
  file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/embedded)
endfunction()

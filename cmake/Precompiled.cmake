# Precompiled headers: the standard library and the third-party headers that nearly every
# file reads (fmt, glm, nlohmann json; GoogleTest in tests), parsed once per build instead
# of once per file. Two carrier targets make them and every library, test and benchmark
# reuses one, so there are two precompiled files in a build rather than one per target.
# Reuse needs the carrier's compile flags and definitions to match the user's; GCC checks
# (-Winvalid-pch, an error under -Werror), so a mismatch is loud, never silent.
# Only third-party headers go in here: the game's own headers are reached through each
# target's include path, so a precompiled header can never let a wrong-way include through.
# -DQUORREL_PCH=OFF builds without them (a file that leans on them for a standard header
# then shows).
option(QUORREL_PCH "Precompile the common standard and third-party headers" ON)

set(QUORREL_PCH_HEADERS
  <algorithm> <array> <atomic> <cassert> <chrono> <cmath> <cstdint> <cstdlib> <cstring>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <string> <string_view>
  <thread> <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtx/quaternion.hpp> <nlohmann/json.hpp>)

if(QUORREL_PCH)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/carrier.cpp CONTENT "// Compiled only to make the precompiled headers.\n")
  # The carriers have only the project-wide definitions (Deps.cmake), which every file has;
  # the tests' one adds GoogleTest's, which every test has.
  add_library(quorrel_pch OBJECT ${PROJECT_BINARY_DIR}/pch/carrier.cpp)
  target_link_libraries(quorrel_pch PRIVATE quorrel_warnings quorrel_sanitize)
  target_precompile_headers(quorrel_pch PRIVATE ${QUORREL_PCH_HEADERS})
  if(QUORREL_TESTS)
    add_library(quorrel_pch_tests OBJECT ${PROJECT_BINARY_DIR}/pch/carrier.cpp)
    target_link_libraries(quorrel_pch_tests PRIVATE GTest::gtest quorrel_warnings quorrel_sanitize)
    target_precompile_headers(quorrel_pch_tests PRIVATE ${QUORREL_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  # The headers themselves are compiled without ccache: it once handed a debug build the
  # precompiled headers of an optimised one (__OPTIMIZE__ set), and every file that reads
  # them is cached against their contents anyway.
  foreach(carrier quorrel_pch quorrel_pch_tests)
    if(TARGET ${carrier})
      set_target_properties(${carrier} PROPERTIES CXX_COMPILER_LAUNCHER "")
    endif()
  endforeach()
endif()

# quorrel_use_pch(<target> [TESTS])
function(quorrel_use_pch target)
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  if(NOT QUORREL_PCH)
    return()
  endif()
  if(P_TESTS)
    target_precompile_headers(${target} REUSE_FROM quorrel_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM quorrel_pch)
  endif()
endfunction()

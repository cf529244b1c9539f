# One warning set for every target of ours; third-party headers come in as SYSTEM.
add_library(quorrel_warnings INTERFACE)
target_compile_options(quorrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<BOOL:${QUORREL_WERROR}>:-Werror>)
# GCC 12's optimiser reports std::string copies it inlined as out of bounds (GCC bugs
# 105329 and 105651): false alarms in optimised builds only, so they are off there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(quorrel_warnings INTERFACE
    $<$<CONFIG:Release>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict>)
endif()

add_library(quorrel_sanitize INTERFACE)
if(QUORREL_SANITIZE)
  target_compile_options(quorrel_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorrel_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# Include paths. No target sees the project root. A library publishes its own folder under
# build/include/<target>/, spelled as in the tree ("engine/core/scene.h" reaches
# engine/core/ through a link), and passes it on to what links it. So a target sees its
# own headers and those of the libraries it links, and a wrong-way include fails to
# compile. HEADERS publishes only those files of the folder (a folder that holds more than
# one module); without it the whole folder is published.
function(quorrel_publish_headers target)
  cmake_parse_arguments(P "" "" "HEADERS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${folder})
  # What an earlier configure published and is not wanted now goes. Only links are ever
  # removed, never what they point to.
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(P_HEADERS OR NOT current STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      file(REMOVE ${link})
    endif()
  elseif(IS_DIRECTORY ${link})
    file(GLOB old LIST_DIRECTORIES false ${link}/*)
    foreach(f ${old})
      get_filename_component(name ${f} NAME)
      if(NOT name IN_LIST P_HEADERS)
        file(REMOVE ${f})
      endif()
    endforeach()
    if(NOT P_HEADERS)
      file(REMOVE_RECURSE ${link}) # emptied above
    endif()
  endif()
  if(P_HEADERS)
    file(MAKE_DIRECTORY ${link})
    foreach(h ${P_HEADERS})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${h})
        message(FATAL_ERROR "${target}: published header ${h} is not in ${folder}")
      endif()
      if(NOT IS_SYMLINK ${link}/${h})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${h} ${link}/${h} SYMBOLIC)
      endif()
    endforeach()
  elseif(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()

# quorrel_module(<target> [SOURCES ...] [HEADERS ...] [DEPS ...] [PRIVATE_DEPS ...])
# A module is a static library of one folder (headers only without SOURCES); code includes
# "engine/core/scene.h", "shell/game/game_manager.h", ... of itself and of the modules it
# names in DEPS (public: its headers use them) and PRIVATE_DEPS (its sources only).
function(quorrel_module target)
  cmake_parse_arguments(M "" "" "SOURCES;HEADERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_SOURCES)
    add_library(${target} STATIC ${M_SOURCES})
    target_link_libraries(${target} PUBLIC ${M_DEPS} quorrel_sanitize PRIVATE ${M_PRIVATE_DEPS} quorrel_warnings)
    quorrel_use_pch(${target})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  quorrel_publish_headers(${target} HEADERS ${M_HEADERS})
  set_property(GLOBAL APPEND PROPERTY QUORREL_MODULES ${target})
endfunction()

# quorrel_test(<target> SOURCES ... [DEPS ...] [ENV ...] [LABELS ...])
function(quorrel_test target)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main quorrel_warnings quorrel_sanitize)
  # Test helpers are shared by path from tests/ ("support/driver_process.h"); the game's
  # headers come only from what the test links.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE QUORREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QUORREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  quorrel_use_pch(${target} TESTS)
  include(GoogleTest)
  # A sanitizer build on a busy machine can take more than the default 5 s to list its tests.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${T_ENV}" LABELS "${T_LABELS}")
endfunction()

# quorrel_bench(<target> SOURCES ... [DEPS ...])
function(quorrel_bench target)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE ${B_DEPS} benchmark::benchmark quorrel_warnings quorrel_sanitize)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE QUORREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  quorrel_use_pch(${target})
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so a new module's tests or benchmarks need no edit here.
function(quorrel_add_subfolders)
  file(GLOB children CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Shared helpers for the project's CMake files.

set(QW_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# qw_library(<name> SOURCES ... [HEADERS_DIR dir] [DEPS ...])
# A library of the pack: warnings on, exported as Quellwerk::<name>.
function(qw_library name)
  cmake_parse_arguments(A "" "INCLUDE_ROOT" "SOURCES;DEPS" ${ARGN})
  add_library(${name} ${A_SOURCES})
  add_library(Quellwerk::${name} ALIAS ${name})
  target_compile_options(${name} PRIVATE ${QW_WARNINGS})
  # A consumer of the installed package gets C++20 from it.
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${A_INCLUDE_ROOT}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quellwerk>)
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QW_EXPORTED_TARGETS ${name})
endfunction()

# qw_install_headers(<dir-inside-include/quellwerk> <files...>)
function(qw_install_headers dest)
  install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quellwerk/${dest})
endfunction()

# qw_test(<name> SOURCES ... DEPS ... [QT])
# A GoogleTest program registered with ctest. QT tests run offscreen.
function(qw_test name)
  cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${QW_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  if(NOT A_QT)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order (components, tests and benchmarks are picked up this way).
function(qw_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _dirs)
  foreach(_d ${_dirs})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endfunction()

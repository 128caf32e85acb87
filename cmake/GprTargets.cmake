# Helpers shared by every library, plug-in, program and test of the tree.
include(GenerateExportHeader)

# This folder, for the files the helpers below add to targets.
set(GPR_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# gpr_add_library(<Name> [MODULE] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library with hidden visibility, public headers under include/ and a
# generated export header <Name>/<Name>Export.h defining <NAME>_EXPORT.
function(gpr_add_library name)
  cmake_parse_arguments(ARG "MODULE" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_MODULE)
    add_library(${name} MODULE ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    BASE_NAME ${upper}
    EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/include/${name}/${name}Export.h")
  target_include_directories(${name}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include" "${CMAKE_CURRENT_BINARY_DIR}/include"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
  if(NOT ARG_MODULE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# gpr_add_test(<name> SOURCES ... [LIBS ...] [ENV ...] [LABELS ...] [FOCUS])
# A GoogleTest program whose cases are registered with CTest one by one.
# Tests run with QT_QPA_PLATFORM=offscreen; ENV entries ("NAME=value") are set
# by the program itself before main, so they also hold when it is run by hand.
# FOCUS: the cases activate windows and rely on the keyboard focus, which
# one shared X server gives one window at a time; such cases never run at
# the same time as each other.
function(gpr_add_test name)
  cmake_parse_arguments(ARG "FOCUS" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_ENV)
    set(code "// Generated: the environment this test program needs.\n#include <cstdlib>\nnamespace {\nstruct TestEnvironment {\n    TestEnvironment()\n    {\n")
    foreach(entry IN LISTS ARG_ENV)
      string(FIND "${entry}" "=" eq)
      if(eq LESS 1)
        message(FATAL_ERROR "gpr_add_test(${name}): ENV entry '${entry}' is not NAME=value")
      endif()
      string(SUBSTRING "${entry}" 0 ${eq} var)
      math(EXPR from "${eq} + 1")
      string(SUBSTRING "${entry}" ${from} -1 value)
      string(REPLACE "\\" "\\\\" value "${value}")
      string(REPLACE "\"" "\\\"" value "${value}")
      string(APPEND code "        ::setenv(\"${var}\", \"${value}\", 1);\n")
    endforeach()
    string(APPEND code "    }\n} environment;\n}  // namespace\n")
    set(env_source "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp")
    file(CONFIGURE OUTPUT "${env_source}" CONTENT "${code}")
    list(APPEND sources "${env_source}")
  endif()
  # Sanitizer defaults that the test programs share (Qt and Mesa are not
  # built with the sanitizers), unless a program brings its own; programs
  # that draw through Mesa (ENV QT_QPA_PLATFORM=xcb) have theirs.
  set(own_options ${sources})
  list(FILTER own_options INCLUDE REGEX "SanitizerOptions\\.cpp$")
  if(NOT own_options)
    if("QT_QPA_PLATFORM=xcb" IN_LIST ARG_ENV)
      list(APPEND sources "${GPR_CMAKE_DIR}/GLTestSanitizerOptions.cpp")
    else()
      list(APPEND sources "${GPR_CMAKE_DIR}/TestSanitizerOptions.cpp")
    endif()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    GPR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    GPR_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set(focus "")
  if(ARG_FOCUS)
    set(focus RESOURCE_LOCK x-keyboard-focus)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${focus} LABELS "${ARG_LABELS}")
endfunction()

# Helpers shared by every library, plug-in, program and test of the tree.
include(GenerateExportHeader)

# This folder, for the files the helpers below add to targets.
set(GPR_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Unity builds: each library compiles its sources in batches of a few files
# (small batches keep an error's place readable); GPR_UNITY_BUILD=OFF builds
# them one by one.
option(GPR_UNITY_BUILD "Build each library as a unity build" ON)
# Libraries whose sources still share file-local names, built file by file
# until those names are made their file's own.
set(GPR_UNITY_EXCLUDE "")
set(GPR_UNITY_BATCH_SIZE 6 CACHE STRING "Sources per unity batch")
# Test sources that share a file-local name (a helper, a row type, a
# constant) with another source of their program: each compiles on its own
# rather than beside the other. Paths from the top of the tree.
set(GPR_UNITY_OWN_SOURCES
  app/tests/LayersPanelTest.cpp
  core/tests/project/ProjectReviewTest.cpp
  core/tests/scenes/SceneTScanTest.cpp
  geometry/kernel2d/tests/buffers/CorridorTest.cpp
  geometry/kernel2d/tests/buffers/CurveBufferingTest.cpp
  geometry/kernel2d/tests/curves/GeodesicPolyLineTest.cpp
  geometry/kernel2d/tests/curves/SpiralAdapterTest.cpp
  geometry/kernel2d/tests/shapes/ShapeBooleanTest.cpp
  geometry/kernel2d/tests/shapes/ShapeExtentTest.cpp
  geometry/kernel2d/tests/spirals/GeodesicMovingSpiralPairsTest.cpp
  geometry/kernel2d/tests/spirals/GeodesicSpiralNearestTest.cpp
  geometry/kernel2d/tests/spirals/GeodesicWindSpiralPairsTest.cpp
  geometry/surfaces/support/tests/FittingTest.cpp
  geometry/surfaces/support/tests/RotationsTest.cpp
  geometry/surfaces/tests/ArcTest.cpp
  geometry/surfaces/tests/NURBSCurveTest.cpp
  geometry/surfaces/tests/ScipySmoothingCheckTest.cpp
  geometry/surfaces/tests/ScipySurfaceCheckTest.cpp
  geometry/surfaces/tests/SmoothingGridTest.cpp
  geometry/surfaces/tests/SurfaceBasisTest.cpp
  maps/raster/tests/FilterMathTest.cpp
  platform/appsteward/tests/PlanTest.cpp
  platform/imageprims/tests/AffineWarpTest.cpp
  platform/imageprims/tests/ResizeKernelTest.cpp)

# Test programs' own sources compile with -Og outside Debug builds: the
# libraries they test keep the build type's optimization, and -Og takes a
# good third less time to compile than -O2 (an empty value keeps -O2).
set(GPR_TEST_OPTIMIZE "-Og" CACHE STRING "Optimization of the test programs' own sources")
set(gpr_test_optimize "")
if(GPR_TEST_OPTIMIZE)
  set(gpr_test_optimize "$<$<NOT:$<CONFIG:Debug>>:${GPR_TEST_OPTIMIZE}>")
endif()

# Precompiled headers: the heavy outside headers that a target's sources
# read, chosen by what the target links (directly or through our
# libraries). GPR_PRECOMPILE_HEADERS=OFF turns them off.
option(GPR_PRECOMPILE_HEADERS "Precompile the heavy outside headers" ON)
set(GPR_PCH_Qt5::Core <QObject> <QString> <QStringList> <QByteArray> <QVariant> <QList> <QVector> <QMap>)
set(GPR_PCH_Qt5::Gui <QImage> <QColor> <QPainter>)
set(GPR_PCH_Qt5::Widgets <QWidget> <QApplication>)
set(GPR_PCH_Poco::Foundation <Poco/Exception.h> <Poco/AutoPtr.h> <Poco/Timespan.h> <Poco/Timestamp.h>)
set(GPR_PCH_Poco::Net <Poco/Net/SocketAddress.h> <Poco/Net/DatagramSocket.h>)
set(GPR_PCH_Poco::XML <Poco/DOM/Document.h> <Poco/DOM/Element.h>)
set(GPR_PCH_Boost::stacktrace_backtrace <boost/stacktrace.hpp>)
set(GPR_PCH_Boost::headers <boost/crc.hpp>)
set(GPR_PCH_GTest::gtest <gtest/gtest.h>)
set(GPR_PCH_GTest::gmock <gmock/gmock.h>)
# The reference geometry of the geometry libraries' tests (programs that
# check against Boost.Geometry link GeometryTestSupport).
set(GPR_PCH_GeometryTestSupport <boost/geometry.hpp>)
set(GPR_PCH_std <algorithm> <functional> <map> <memory> <string> <vector>)

# Appends to <out> the outside targets that `libs` link, directly or
# through targets of this tree.
function(_gpr_outside_links out)
  set(seen ${${out}})
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Unity build of target `name` (a library or a test program) in batches of
# GPR_UNITY_BATCH_SIZE sources, unless GPR_UNITY_EXCLUDE names it. The
# generated environment and the sanitizer options stay translation units of
# their own: the environment must be set before any case's statics run.
function(_gpr_unity name)
  if(NOT GPR_UNITY_BUILD OR name IN_LIST GPR_UNITY_EXCLUDE)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GPR_UNITY_BATCH_SIZE})
  get_target_property(target_sources ${name} SOURCES)
  get_target_property(source_dir ${name} SOURCE_DIR)
  set(own "")
  foreach(source IN LISTS target_sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${absolute}")
    if(source MATCHES "SanitizerOptions\\.cpp$|_environment\\.cpp$" OR relative IN_LIST GPR_UNITY_OWN_SOURCES)
      list(APPEND own "${source}")
    endif()
  endforeach()
  if(own)
    set_source_files_properties(${own} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# The heavy outside headers (in <out>) for a target that links `libs`.
function(_gpr_pch_headers out)
  set(links "")
  _gpr_outside_links(links ${ARGN})
  if("Qt5::Widgets" IN_LIST links)
    list(APPEND links Qt5::Gui Qt5::Core)
  elseif("Qt5::Gui" IN_LIST links OR "Qt5::OpenGL" IN_LIST links)
    list(APPEND links Qt5::Gui Qt5::Core)
  endif()
  set(headers ${GPR_PCH_std})
  foreach(lib Qt5::Core Qt5::Gui Qt5::Widgets Poco::Foundation Poco::Net Poco::XML
              Boost::stacktrace_backtrace Boost::headers GeometryTestSupport GTest::gtest GTest::gmock)
    if(lib IN_LIST links)
      list(APPEND headers ${GPR_PCH_${lib}})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(cxx_headers "")
  foreach(header IN LISTS headers)
    # The header's closing '>' would end the expression: written escaped.
    string(REPLACE ">" "$<ANGLE-R>" header "${header}")
    list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  set(${out} ${cxx_headers} PARENT_SCOPE)
endfunction()

# The precompiled headers of target `name`, which links `libs`. A target of
# fewer than four C++ sources gains nothing from them (the header is built
# once per target) and builds without.
function(_gpr_precompile name)
  if(NOT GPR_PRECOMPILE_HEADERS)
    return()
  endif()
  get_target_property(target_sources ${name} SOURCES)
  list(FILTER target_sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
  list(FILTER target_sources EXCLUDE REGEX "SanitizerOptions\\.cpp$|_environment\\.cpp$")
  list(LENGTH target_sources source_count)
  if(source_count LESS 4)
    return()
  endif()
  _gpr_pch_headers(headers ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Macros of the test programs' links that none of the heavy headers above
# reads: programs that differ only in these share one precompiled header.
set(GPR_PCH_UNREAD_MACROS "^(QT_[A-Z]+_LIB|QT_TESTCASE_BUILDDIR=.*|[A-Z]+_STATIC_DEFINE|GL_GLEXT_PROTOTYPES=1|BOOST_ALL_NO_LIB|CGAL_USE_GMPXX=1|\\$<\\$<CONFIG:[A-Za-z]+>:(HAVE_[A-Z_]+|OCC_CONVERT_SIGNALS)>)$")

# Outside targets that bring no macro but those above, nor any option that
# a program does not have from Qt5::Core: where a folder does not see them,
# their name is enough.
set(GPR_PCH_NAME_ONLY_LINKS OpenGL::GL OpenGL::GLU Qt5::Gui Qt5::Widgets Qt5::OpenGL Boost::boost)

# The precompiled headers of test program `name`: test programs that read
# the same heavy headers under the same macros and options share one, built
# once by a target of its own (GCC checks that the macros the header reads
# are the same and that it was made under no macro the program lacks; where
# not, the program reads the headers as text and -Winvalid-pch says so).
function(_gpr_precompile_test name)
  if(NOT GPR_PRECOMPILE_HEADERS)
    return()
  endif()
  get_target_property(libs ${name} LINK_LIBRARIES)
  # A program with C sources keeps a header of its own (the shared one is C++
  # only), and so does every program under clang, which refuses a header made
  # under other values of the programs' own macros (GPR_TEST_SOURCE_DIR).
  get_target_property(target_sources ${name} SOURCES)
  list(FILTER target_sources INCLUDE REGEX "\\.c$")
  if(target_sources OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    _gpr_precompile(${name} ${libs})
    return()
  endif()
  _gpr_pch_headers(headers ${libs})
  # Programs share a header only where the macros and options their links
  # bring are the same (GCC refuses a header made under other macros), save
  # the macros that no heavy header reads (GPR_PCH_UNREAD_MACROS).
  set(definitions "")
  set(options "")
  set(seen "")
  set(pending ${libs})
  while(pending)
    list(POP_FRONT pending lib)
    # A link-only entry (a static library's private link) brings no macros;
    # an outside target that this folder does not see (imported in another)
    # is known by name only; a plain library file or name brings no macros.
    if(lib MATCHES "^\\$<LINK_ONLY:" OR lib IN_LIST seen)
      continue()
    elseif(NOT TARGET ${lib})
      if(lib MATCHES "::" AND NOT lib IN_LIST GPR_PCH_NAME_ONLY_LINKS)
        list(APPEND definitions "link:${lib}")
      endif()
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(values ${lib} INTERFACE_COMPILE_DEFINITIONS)
    if(values)
      list(APPEND definitions ${values})
    endif()
    get_target_property(values ${lib} INTERFACE_COMPILE_OPTIONS)
    if(values)
      list(APPEND options ${values})
    endif()
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  # And those a folder sets for all its targets (some packages' scripts do).
  get_target_property(source_dir ${name} SOURCE_DIR)
  get_directory_property(folder_definitions DIRECTORY "${source_dir}" COMPILE_DEFINITIONS)
  get_directory_property(folder_options DIRECTORY "${source_dir}" COMPILE_OPTIONS)
  # Where an outside target is out of sight, what it brings is not known
  # here: then every macro counts, and the header links what the program
  # links (all of its macros then are the group's).
  set(link_all OFF)
  if(definitions MATCHES "(^|;)link:")
    set(link_all ON)
  else()
    list(FILTER definitions EXCLUDE REGEX "${GPR_PCH_UNREAD_MACROS}")
  endif()
  foreach(list definitions options)
    list(REMOVE_DUPLICATES ${list})
    list(SORT ${list})
  endforeach()
  # The folder's own ones all count: the header is built in the folder of
  # the first program, under them.
  set(usage ${definitions} ${options} "folder:" ${folder_definitions} ${folder_options})
  list(FILTER definitions EXCLUDE REGEX "^link:")
  string(MD5 key "${headers}|${usage}")
  string(SUBSTRING "${key}" 0 8 key)
  set(donor GprTestPch_${key})
  if(NOT TARGET ${donor})
    # Objects only (nothing to wait for but the header), compiled as the
    # test programs are: position-independent for an executable. It links
    # only the outside libraries whose headers it reads, so that it defines
    # no macro that another program of its group lacks (GCC refuses a header
    # made under a macro the program does not define).
    set(header_libs ${libs})
    if(NOT link_all)
      set(header_libs "")
      _gpr_outside_links(header_libs ${libs})
      list(FILTER header_libs INCLUDE REGEX "^(Qt5::(Core|Gui|Widgets)|Poco::(Foundation|Net|XML)|Boost::(stacktrace_backtrace|headers)|GeometryTestSupport|GTest::(gtest|gmock))$")
    endif()
    add_library(${donor} OBJECT "${GPR_CMAKE_DIR}/PchDonor.cpp")
    target_link_libraries(${donor} PRIVATE ${header_libs})
    set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF GPR_TEST_PCH ON)
    # The links' options after -fPIE, as in the programs (Qt's -fPIC wins).
    target_compile_options(${donor} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${gpr_test_optimize} ${options})
    target_compile_definitions(${donor} PRIVATE ${definitions})
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${donor})
endfunction()

# gpr_add_library(<Name> [MODULE] [INCLUDE_PREFIX <Prefix>] SOURCES ...
#                 [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library with hidden visibility, public headers under include/ and a
# generated export header defining <NAME>_EXPORT, beside the public headers:
# <Prefix>/<Name>Export.h, where the prefix is the library's name unless
# INCLUDE_PREFIX names the folder of its headers (include/<Prefix>/).
function(gpr_add_library name)
  cmake_parse_arguments(ARG "MODULE" "INCLUDE_PREFIX" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_MODULE)
    add_library(${name} MODULE ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  set(prefix ${name})
  if(ARG_INCLUDE_PREFIX)
    set(prefix ${ARG_INCLUDE_PREFIX})
  endif()
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    BASE_NAME ${upper}
    EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/include/${prefix}/${name}Export.h")
  target_include_directories(${name}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include" "${CMAKE_CURRENT_BINARY_DIR}/include"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
  # Under GPR_FUZZ the sanitizer and coverage runtimes come with the
  # program, so a library leaves their symbols undefined.
  if(NOT ARG_MODULE AND NOT GPR_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  _gpr_unity(${name})
  _gpr_precompile(${name} ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
endfunction()

# gpr_build_as_library(<target>)
# Unity batches and precompiled headers, as gpr_add_library gives, for a
# target made otherwise (an object library); called once its sources and
# links are all given.
function(gpr_build_as_library name)
  get_target_property(libs ${name} LINK_LIBRARIES)
  _gpr_unity(${name})
  _gpr_precompile(${name} ${libs})
endfunction()

# gpr_check_library_order(<folder>...)
# Fails the configuration when a library of this tree links (publicly or
# privately) a library of a folder listed after its own: the folders are
# given in dependency order, and each may build only on those before it.
# Test programs, benchmarks and tools may link any library.
function(gpr_check_library_order)
  set(folders ${ARGN})
  # Longer folders first, so that a folder inside another is matched first.
  set(by_length "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    math(EXPR key "1000 - ${length}")
    list(APPEND by_length "${key}|${folder}")
  endforeach()
  list(SORT by_length)
  set(matching "")
  foreach(entry IN LISTS by_length)
    string(REGEX REPLACE "^[0-9]+\\|" "" folder "${entry}")
    list(APPEND matching "${folder}")
  endforeach()

  # Every library target of the tree, with the folder that defines it.
  set(directories "${CMAKE_SOURCE_DIR}")
  set(libraries "")
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
        continue()
      endif()
      # The test programs' shared precompiled headers link as tests do.
      get_target_property(test_pch ${target} GPR_TEST_PCH)
      if(test_pch)
        continue()
      endif()
      get_target_property(source_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source_dir}")
      set(owner "")
      foreach(folder IN LISTS matching)
        if(relative STREQUAL folder OR relative MATCHES "^${folder}/")
          set(owner "${folder}")
          break()
        endif()
      endforeach()
      if(owner STREQUAL "")
        continue()
      endif()
      list(APPEND libraries ${target})
      set(folder_of_${target} "${owner}")
      list(FIND folders "${owner}" index)
      set(index_of_${target} ${index})
    endforeach()
  endwhile()

  set(faults "")
  foreach(target IN LISTS libraries)
    set(links "")
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    list(REMOVE_DUPLICATES links)
    foreach(lib IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(NOT DEFINED index_of_${lib} OR lib STREQUAL target)
        continue()
      endif()
      if(index_of_${lib} GREATER index_of_${target})
        string(APPEND faults "\n  library ${target} (folder ${folder_of_${target}}) links ${lib} "
          "of folder ${folder_of_${lib}}, which comes after ${folder_of_${target}} in the folder order")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Library order: a library links only libraries of folders listed before its own"
      " (GPR_FOLDERS):${faults}")
  endif()
endfunction()

# What tests of one library take from another's tests/ folder belongs in
# TestSupport or in a library's testing/ folder (an INTERFACE target such as
# PixStoreTesting); gpr_add_test refuses an include path into another
# library's tests/ folder. Programs that still may are listed here as
# "test folder>included folder"; none does today.
set(GPR_TEST_INCLUDE_EXCEPTIONS "")

# Fails the configuration when test program `name` reads headers from the
# tests/ folder of another library (see GPR_TEST_INCLUDE_EXCEPTIONS).
# The library folder of a path whose first component named "tests" marks a
# test folder ("maps/raster" for "maps/raster/tests/x"); empty otherwise.
function(_gpr_tests_owner path out)
  string(FIND "/${path}/" "/tests/" at)
  if(at LESS 0)
    set(${out} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "/${path}" 0 ${at} owner)
    set(${out} "${owner}/" PARENT_SCOPE)
  endif()
endfunction()

function(_gpr_check_test_includes name)
  get_target_property(source_dir ${name} SOURCE_DIR)
  get_target_property(directories ${name} INCLUDE_DIRECTORIES)
  if(NOT directories)
    return()
  endif()
  file(RELATIVE_PATH own_tests "${CMAKE_SOURCE_DIR}" "${source_dir}")
  _gpr_tests_owner("${own_tests}" own)
  foreach(directory IN LISTS directories)
    if(directory MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH directory BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    string(REGEX REPLACE "/$" "" absolute "${absolute}")
    file(RELATIVE_PATH included "${CMAKE_SOURCE_DIR}" "${absolute}")
    _gpr_tests_owner("${included}" owner)
    if(owner STREQUAL "" OR owner STREQUAL own)
      continue()
    endif()
    if(NOT "${own_tests}>${included}" IN_LIST GPR_TEST_INCLUDE_EXCEPTIONS)
      message(FATAL_ERROR "gpr_add_test(${name}): include path ${included} is another library's tests/ folder;"
        " what tests share belongs in TestSupport (testing/)")
    endif()
  endforeach()
endfunction()

# gpr_add_test(<name> SOURCES ... [LIBS ...] [ENV ...] [LABELS ...] [FOCUS]
#              [ASAN_OPTIONS <name=value>...])
# A GoogleTest program whose cases are registered with CTest one by one.
# ASAN_OPTIONS: AddressSanitizer options this program adds to the shared
# defaults (for a fault of an outside library that the program runs into).
# Tests run with QT_QPA_PLATFORM=offscreen; ENV entries ("NAME=value") are set
# by the program itself before main, so they also hold when it is run by hand.
# FOCUS: the cases activate windows and rely on the keyboard focus, which
# one shared X server gives one window at a time; such cases never run at
# the same time as each other.
function(gpr_add_test name)
  cmake_parse_arguments(ARG "FOCUS" "" "SOURCES;LIBS;ENV;LABELS;ASAN_OPTIONS" ${ARGN})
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
  target_compile_options(${name} PRIVATE ${gpr_test_optimize})
  _gpr_unity(${name})
  if(ARG_ASAN_OPTIONS)
    list(JOIN ARG_ASAN_OPTIONS ":" extra)
    target_compile_definitions(${name} PRIVATE "GPR_ASAN_EXTRA_OPTIONS=\":${extra}\"")
  endif()
  # Programs linking TestSupport run from its main (a Qt application around
  # the run); the others from GoogleTest's, unless they bring their own.
  # Every program reads the shared header-only helpers (TempFolder, RunTool).
  if("TestSupport" IN_LIST ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} TestSupportHeaders GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} TestSupportHeaders GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  # Chosen once the folder's list is read, with every library it links.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _gpr_precompile_test [[${name}]])")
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
  # Checked once the folder's list is read, after its include paths are set.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _gpr_check_test_includes [[${name}]])")
endfunction()

# gpr_map_stack_test(<name>...)
# Test programs that open map layers through the application folder: its
# EPSG tables and the map stack's raster plug-ins are built first.
function(gpr_map_stack_test)
  foreach(name IN LISTS ARGN)
    add_dependencies(${name} EpsgTables)
    foreach(plugin GeoTileDriver GdalLinkDriver)
      if(TARGET ${plugin})
        add_dependencies(${name} ${plugin})
      endif()
    endforeach()
  endforeach()
endfunction()

# Fuzzing: GPR_FUZZ=ON under clang builds every fuzz target as a libFuzzer
# program with ASan and UBSan (the libraries it links gain the coverage
# instrumentation too); every build replays the corpora as tests. A UBSan
# report ends the run like a crash, so libFuzzer keeps the input that made it.
option(GPR_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)
if(GPR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GPR_FUZZ=ON needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # "<target> <corpus> <program>" per line for scripts/fuzz, written afresh
  # by each configure (the replay tests name no program until it is built).
  set(GPR_FUZZ_TARGETS_FILE "${CMAKE_BINARY_DIR}/fuzz/targets.txt")
  file(WRITE "${GPR_FUZZ_TARGETS_FILE}" "")
endif()

# gpr_add_fuzz(<name> SOURCES ... [LIBS ...] CORPUS <dir> [INCLUDES <dir>...]
#              [APP_FOLDER] [REPLAY_ONLY])
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize). Every build makes <name>Replay, which runs each file
# of CORPUS (a folder beside the sources) through that entry, registered as
# the test <name>.Corpus; with GPR_FUZZ=ON, <name> is also the libFuzzer
# program, run as `build/fuzz/<name> <corpus folder>`. INCLUDES: folders of
# private headers (a library's src/) that both programs read. APP_FOLDER: the
# reader needs the application's data (its folder is the executable's), so
# both programs are built into the application folder beside 7310FX.
# REPLAY_ONLY: a check of the replay itself, never run as a fuzz target.
function(gpr_add_fuzz name)
  cmake_parse_arguments(ARG "APP_FOLDER;REPLAY_ONLY" "CORPUS" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT ARG_CORPUS)
    message(FATAL_ERROR "gpr_add_fuzz(${name}): CORPUS is required")
  endif()
  get_filename_component(corpus "${ARG_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT IS_DIRECTORY "${corpus}")
    message(FATAL_ERROR "gpr_add_fuzz(${name}): no corpus folder ${corpus}")
  endif()
  set(replay_dir "${CMAKE_BINARY_DIR}/tests")
  set(fuzz_dir "${CMAKE_BINARY_DIR}/fuzz")
  if(ARG_APP_FOLDER)
    set(replay_dir "${GPR_BIN_DIR}")
    set(fuzz_dir "${GPR_BIN_DIR}")
  endif()
  add_executable(${name}Replay ${ARG_SOURCES} "${GPR_CMAKE_DIR}/FuzzReplayMain.cpp"
                 "${GPR_CMAKE_DIR}/TestSanitizerOptions.cpp")
  target_link_libraries(${name}Replay PRIVATE ${ARG_LIBS})
  if(ARG_INCLUDES)
    target_include_directories(${name}Replay PRIVATE ${ARG_INCLUDES})
  endif()
  set_target_properties(${name}Replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${replay_dir}")
  target_compile_definitions(${name}Replay PRIVATE GPR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${name}.Corpus COMMAND ${name}Replay "${corpus}")
  set_tests_properties(${name}.Corpus PROPERTIES LABELS fuzz)
  if(ARG_APP_FOLDER)
    add_dependencies(${name}Replay ApplicationFolder)
  endif()
  if(GPR_FUZZ AND NOT ARG_REPLAY_ONLY)
    add_executable(${name} ${ARG_SOURCES} "${GPR_CMAKE_DIR}/FuzzSanitizerOptions.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(ARG_INCLUDES)
      target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
    endif()
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${name} PRIVATE GPR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${fuzz_dir}")
    if(ARG_APP_FOLDER)
      add_dependencies(${name} ApplicationFolder)
    endif()
    file(APPEND "${GPR_FUZZ_TARGETS_FILE}" "${name} ${corpus} ${fuzz_dir}/${name}\n")
  endif()
endfunction()

# gpr_add_area_tests(<name> <library folder> [PLANT <case> <file> <line> <regex>]...)
# The areas of the library in <library folder> (its table in areas.txt there)
# include only downwards: test <name>AreasIncludeDownwards checks the tree, and
# test <name>AreasRefuse<case> appends <line> to <file> (relative to the
# library's folder) in a scratch copy and expects the check to fail with a
# message matching <regex>.
function(gpr_add_area_tests name library)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_filename_component(library "${library}" ABSOLUTE)
  add_test(NAME ${name}AreasIncludeDownwards
    COMMAND Python3::Interpreter "${GPR_CMAKE_DIR}/areas/check_areas.py" "${library}" "${CMAKE_SOURCE_DIR}")
  set(plants ${ARGN})
  while(plants)
    list(POP_FRONT plants keyword case file line expect)
    if(NOT keyword STREQUAL "PLANT" OR expect STREQUAL "")
      message(FATAL_ERROR "gpr_add_area_tests: PLANT <case> <file> <line> <regex> expected")
    endif()
    add_test(NAME ${name}AreasRefuse${case}
      COMMAND "${CMAKE_COMMAND}" "-DPYTHON=$<TARGET_FILE:Python3::Interpreter>"
              "-DCHECKER=${GPR_CMAKE_DIR}/areas/check_areas.py" "-DLIBRARY=${library}"
              "-DROOT=${CMAKE_SOURCE_DIR}" "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/planted${case}"
              "-DPLANT_FILE=${file}" "-DPLANT=${line}" "-DEXPECT=${expect}"
              -P "${GPR_CMAKE_DIR}/areas/PlantedIncludeTest.cmake")
  endwhile()
endfunction()

# Application services: the application object, command-line flags, units
# and distance values, locale and languages, crash reports and version
# information, and the user's graphics settings with their colour maps,
# which the application object keeps.
find_package(Boost 1.74 REQUIRED COMPONENTS stacktrace_backtrace)

list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationFlag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLineOption.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLineParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrashReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DistanceValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DumpFileName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocaleSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Translator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionInfo.cpp
)
list(APPEND CORE_PRIVATE_LIBS Qt5::Network Boost::stacktrace_backtrace ${CMAKE_DL_LIBS})

# The build stands in for the executable's version block: the top-level
# project's name and version, as four numbers.
set(core_version_parts "")
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${CMAKE_PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND core_version_parts 0)
  else()
    list(APPEND core_version_parts "${CMAKE_PROJECT_VERSION_${part}}")
  endif()
endforeach()
list(JOIN core_version_parts "." CORE_FILE_VERSION)
list(APPEND CORE_PRIVATE_DEFINITIONS
  BOOST_STACKTRACE_LINK BOOST_STACKTRACE_DYN_LINK
  CORE_PRODUCT_NAME="${CMAKE_PROJECT_NAME}"
  CORE_FILE_VERSION="${CORE_FILE_VERSION}")

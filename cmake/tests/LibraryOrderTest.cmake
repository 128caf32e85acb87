# Configures the two-folder fixture twice: in order it must configure; with
# a planted upward link it must fail, naming both libraries and folders.
#   cmake -DGPR_CMAKE_DIR=<cmake/> -DWORK_DIR=<scratch> -DGENERATOR=<g> -P LibraryOrderTest.cmake
set(fixture "${CMAKE_CURRENT_LIST_DIR}/order")
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(plant OFF ON)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${fixture}" -B "${WORK_DIR}/${plant}" -G "${GENERATOR}"
            "-DGPR_CMAKE_DIR=${GPR_CMAKE_DIR}" "-DPLANT_UPWARD_LINK=${plant}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(plant STREQUAL "OFF" AND NOT result EQUAL 0)
    message(FATAL_ERROR "the fixture in order failed to configure:\n${output}")
  endif()
  if(plant STREQUAL "ON")
    if(result EQUAL 0)
      message(FATAL_ERROR "the planted upward link was not refused:\n${output}")
    endif()
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    if(NOT flat MATCHES "library Low \\(folder low\\) links High of folder high")
      message(FATAL_ERROR "the refusal does not name both libraries and folders:\n${output}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "library order: the fixture configures in order and refuses the upward link")

# Configures the two-library fixture twice: as it stands it must configure;
# with a test reading another library's tests/ folder it must fail, naming
# the program and the folder.
#   cmake -DGPR_CMAKE_DIR=<cmake/> -DWORK_DIR=<scratch> -DGENERATOR=<g> -P TestIncludesTest.cmake
set(fixture "${CMAKE_CURRENT_LIST_DIR}/includes")
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(plant OFF ON)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${fixture}" -B "${WORK_DIR}/${plant}" -G "${GENERATOR}"
            "-DGPR_CMAKE_DIR=${GPR_CMAKE_DIR}" "-DPLANT_TEST_INCLUDE=${plant}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(plant STREQUAL "OFF" AND NOT result EQUAL 0)
    message(FATAL_ERROR "the fixture failed to configure:\n${output}")
  endif()
  if(plant STREQUAL "ON")
    if(result EQUAL 0)
      message(FATAL_ERROR "the include path into another library's tests/ folder was not refused:\n${output}")
    endif()
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    if(NOT flat MATCHES "gpr_add_test\\(BTests\\): include path .*a/tests is another library's tests/ folder")
      message(FATAL_ERROR "the refusal does not name the program and the folder:\n${output}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "test includes: the fixture configures and refuses the include path into another library's tests")

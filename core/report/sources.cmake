# The reports: the report document model and the survey report builder,
# which draws its map pictures through the graphics framework.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Element.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Survey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Template.cpp
)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
list(APPEND CORE_PUBLIC_LIBS Framework OpenGL::GL)

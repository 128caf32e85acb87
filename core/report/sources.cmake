# The reports: the report document model and the survey and data-analysis
# report builders, which draw their pictures through the graphics framework.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Creator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Element.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapsBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapsCreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapsFigure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Survey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Template.cpp
)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
list(APPEND CORE_PUBLIC_LIBS Framework OpenGL::GL)
# The data-analysis report writer prints through Qt's printer.
find_package(Qt5 5.15 REQUIRED COMPONENTS PrintSupport)
list(APPEND CORE_PRIVATE_LIBS Qt5::PrintSupport)

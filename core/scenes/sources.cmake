# The radar data display: graphic resources, the scan renderers, textures,
# swaths and their merger, axes, the hyperbola overlay, the cartography
# manager of the map views, and the display half of the tracks (what they
# do with their swaths and the merger) and of the targets' section model.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Axis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cartography.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CartographyManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CartographyRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BScanGL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CartesianAxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CScanGL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanLevels.h
  ${CMAKE_CURRENT_LIST_DIR}/GraphicResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hyperbola.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkerManagerBScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkerManagerTScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectCartography.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBScanOverlays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBScanSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneTomography.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneTomographyDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneTScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Swath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SwathMerger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetModelTransversalScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TScanGL.cpp
  # Public headers of Qt objects, for moc.
  ${CMAKE_CURRENT_LIST_DIR}/../include/CoreRT/Scene.h
  ${CMAKE_CURRENT_LIST_DIR}/../include/CoreRT/SceneBScan.h
  ${CMAKE_CURRENT_LIST_DIR}/../include/CoreRT/SceneTomography.h
  ${CMAKE_CURRENT_LIST_DIR}/../include/CoreRT/SceneTScan.h
)
# The renderers draw through the graphics framework and OpenGL (with GLU for
# mipmaps) and read the engine's sample grids.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
list(APPEND CORE_PUBLIC_LIBS Framework SweepHub AppSteward OpenGL::GL OpenGL::GLU)
# The map background is rendered by the map workspace.
list(APPEND CORE_PRIVATE_LIBS BurnKit LayerPort)

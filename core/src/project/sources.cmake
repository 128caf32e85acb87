# The survey project model.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Array.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssistedTrajectory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoordinateConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EpsgTableRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeographicalCRS.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridLineLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Marker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkerManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectAcquisition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectedCRS.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectReaderWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectReview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Projection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropagationVelocity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Serializable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpatialReferenceSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetManHole.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetDrawingState.h
  ${CMAKE_CURRENT_LIST_DIR}/TargetModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetModelTL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetModelTransversal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetModelUTM.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetPipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtmProjection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VectorLayer.cpp
)
# The survey model is a facade over the acquisition engine; the live role
# feeds the diagnostic window.
list(APPEND CORE_PUBLIC_LIBS AppSteward)
list(APPEND CORE_PRIVATE_LIBS DiagBridge)
# Vector files are read through the vector import library.
list(APPEND CORE_PRIVATE_LIBS LayerPort)

# The EPSG tables below the application folder, made from PROJ's database.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_file(GPR_PROJ_DB proj.db HINTS /usr/share/proj /usr/local/share/proj REQUIRED)
set(GPR_EPSG_TABLES "${GPR_BIN_DIR}/nad/gcs.csv" "${GPR_BIN_DIR}/nad/pcs.csv")
add_custom_command(
  OUTPUT ${GPR_EPSG_TABLES}
  COMMAND Python3::Interpreter "${CMAKE_CURRENT_LIST_DIR}/make_epsg_tables.py" "${GPR_PROJ_DB}" "${GPR_BIN_DIR}/nad"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/make_epsg_tables.py" "${GPR_PROJ_DB}"
  COMMENT "EPSG tables from proj.db"
  VERBATIM)
add_custom_target(EpsgTables ALL DEPENDS ${GPR_EPSG_TABLES})

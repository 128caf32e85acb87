# The widget kit: touch buttons and overlay items of the graphics views,
# status buttons with their alarms, the speed meter, the sliders and the
# depth range and radar programming dialogs.
find_package(Qt5 5.15 REQUIRED COMPONENTS Multimedia)

list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BatteryButtonWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorButtonWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Compass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomProgressBarWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DepthRangeDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DepthRangeDialog.ui
  ${CMAKE_CURRENT_LIST_DIR}/DoubleSliderControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DoubleSpinBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPSStatusButtonWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressButtonWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadarProgramming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadarProgrammingDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatingAlarm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatingAlarm.h
  ${CMAKE_CURRENT_LIST_DIR}/ScaledImage.h
  ${CMAKE_CURRENT_LIST_DIR}/Scrollbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SliderControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedMeterWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedMeterWidget.ui
  ${CMAKE_CURRENT_LIST_DIR}/StatusButtonWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusButtonWidget.ui
  ${CMAKE_CURRENT_LIST_DIR}/ToggleButtonWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolBarLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tooltip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Triad.cpp
  # Public headers of Qt classes, listed so that moc sees them.
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/BatteryButtonWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/Button.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/ColorButtonWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/Compass.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/CustomProgressBarWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/DepthRangeDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/DoubleSliderControl.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/DoubleSpinBox.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/GPSStatusButtonWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/ProgressButtonWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/RadarProgrammingDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/Scrollbar.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/SliderControl.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/SpeedMeterWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/StatusButtonWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/ToggleButtonWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/Tooltip.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/TouchButton.h
  ${CMAKE_CURRENT_LIST_DIR}/../../include/CoreRT/Triad.h
)
# The overlay items derive from the framework's graphics item.
list(APPEND CORE_PUBLIC_LIBS Framework)
list(APPEND CORE_PRIVATE_LIBS Qt5::Multimedia)

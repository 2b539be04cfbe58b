# The custom controls: core rules headless, widgets offscreen (they use
# QtTest's input simulation and signal spies).
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
file(GLOB controls_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(controls_tests SOURCES ${controls_core_tests} LIBS zunds_core)
if(ZUNDS_BUILD_GUI)
  file(GLOB controls_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(controls_ui_tests GUI SOURCES ${controls_gui_tests} LIBS zunds_gui Qt6::Test)
  # The painted controls once more on a real X server, in both themes.
  zunds_add_xvfb_test(controls_ui_painting_xvfb controls_ui_tests
                      "ControlsPainting.*:VisualEffectsUi.*:CellsUi.*:TablesUi.*:ImageViewsUi.*")
endif()

# The section library: its core tests, its real-window and real-page tests,
# and the open section bar photographed once more under an X server.
file(GLOB sections_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(sections_tests SOURCES ${sections_core_tests} LIBS zunds_core)
if(ZUNDS_BUILD_GUI)
  file(GLOB sections_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(sections_ui_tests GUI SOURCES ${sections_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(sections_ui_screenshot_xvfb sections_ui_tests "SectionBarScreenshot.*")
endif()

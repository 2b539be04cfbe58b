# The start window drawn for real: offscreen in the usual run, and once more
# under an X server so the window system's own drawing is checked too.
if(ZUNDS_BUILD_GUI)
  file(GLOB start_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(start_ui_tests GUI SOURCES ${start_gui_tests} LIBS zunds_gui)

  zunds_add_xvfb_test(start_ui_screenshot_xvfb start_ui_tests "StartWindowScreenshot.*")
endif()

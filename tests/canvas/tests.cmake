# Canvas tests: the core program, the windowed program, and one run of the
# windowed program's screenshot test under a real X server.

file(GLOB canvas_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(canvas_tests SOURCES ${canvas_core_tests} LIBS zunds_core)

if(ZUNDS_BUILD_GUI)
  file(GLOB canvas_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(canvas_ui_tests GUI SOURCES ${canvas_gui_tests} LIBS zunds_gui)

  zunds_add_xvfb_test(canvas_ui_screenshot_xvfb canvas_ui_tests "DocumentWindowScreenshot.*")
  # Wheel, pinch and drags on the canvas under a real X server too.
  zunds_add_xvfb_test(canvas_ui_views_xvfb canvas_ui_tests "CanvasAtBreakpoints.*:PreviewTools.*")
endif()

# Inspector tests: the core program, the windowed program, and one run of the
# sidebar's screenshot test under a real X server.

file(GLOB inspector_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(inspector_tests SOURCES ${inspector_core_tests} LIBS zunds_core)

if(ZUNDS_BUILD_GUI)
  file(GLOB inspector_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(inspector_ui_tests GUI SOURCES ${inspector_gui_tests} LIBS zunds_gui)

  zunds_add_xvfb_test(inspector_ui_screenshot_xvfb inspector_ui_tests "InspectorSidebarScreenshot.*")
  # Image and media panels: a project video plays in its preview.
  zunds_add_xvfb_test(inspector_media_preview_xvfb inspector_ui_tests "MediaRoad.ALocalWebmPlaysInItsPreview")
endif()

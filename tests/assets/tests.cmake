# The asset subsystem: its core tests (with the image editor's), its window
# tests, and the image editor's adjustment rows dragged with the pointer under
# an X server (xdotool).
file(GLOB_RECURSE assets_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
list(FILTER assets_core_tests EXCLUDE REGEX "/ui/")
zunds_add_test(assets_tests SOURCES ${assets_core_tests} LIBS zunds_core)
if(ZUNDS_BUILD_GUI)
  file(GLOB_RECURSE assets_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(assets_ui_tests GUI SOURCES ${assets_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(assets_ui_row_drag_xvfb assets_ui_tests "EditorRowDragOnScreen.*")
endif()

# Code pages: the core tests (source model, edits, PHP runner, texts), the
# real-window and real-engine tests, and the image drop once more under an X
# server.
file(GLOB code_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(code_tests SOURCES ${code_core_tests} LIBS zunds_core Qt6::Qml)
# The code editor page's own modules, run in Qt's script engine as they stand.
target_compile_definitions(code_tests PRIVATE ZUNDS_CODE_EDITOR_SOURCES="${CMAKE_SOURCE_DIR}/resources/code-editor/src")
if(ZUNDS_BUILD_GUI)
  file(GLOB code_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(code_ui_tests GUI SOURCES ${code_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(code_ui_drop_xvfb code_ui_tests "CodePageView.AnImageFileDroppedOnTheView")
endif()

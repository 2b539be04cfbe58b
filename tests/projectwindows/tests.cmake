# Project windows, multi-view mode and the Purge commands (core; QJSEngine
# evaluates the scripts they send), and the project window itself (GUI).
file(GLOB projectwindows_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(projectwindows_tests SOURCES ${projectwindows_core_tests} LIBS zunds_core Qt6::Qml)

if(ZUNDS_BUILD_GUI)
  file(GLOB projectwindows_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(projectwindows_ui_tests GUI SOURCES ${projectwindows_gui_tests} LIBS zunds_gui)
endif()

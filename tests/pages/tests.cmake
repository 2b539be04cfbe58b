# Pages and the page navigator: the core program (a JS engine reads the
# scripts sent to the editor page), the windowed program with the real
# editor page, and its keyboard and screenshot checks under a real X server.
file(GLOB pages_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(pages_tests SOURCES ${pages_core_tests} LIBS zunds_core Qt6::Qml)

if(ZUNDS_BUILD_GUI)
  file(GLOB pages_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(pages_ui_tests GUI SOURCES ${pages_gui_tests} LIBS zunds_gui Qt6::Qml)
  zunds_add_xvfb_test(pages_ui_navigator_xvfb pages_ui_tests "NavigatorOnScreen.*")
endif()

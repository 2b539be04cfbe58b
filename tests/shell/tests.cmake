# The document window's shell: decisions and notices (core), the window
# itself (GUI), and the window once more under an X server.
file(GLOB shell_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(shell_tests SOURCES ${shell_core_tests} LIBS zunds_core)

if(ZUNDS_BUILD_GUI)
  file(GLOB shell_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(shell_ui_tests GUI SOURCES ${shell_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(shell_ui_window_xvfb shell_ui_tests "DocumentWindowShell.*")
endif()

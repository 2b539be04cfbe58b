# The document window's shell: decisions and notices (core), the window
# itself (GUI), and the window once more under an X server and on a wide screen.
file(GLOB shell_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(shell_tests SOURCES ${shell_core_tests} LIBS zunds_core)

if(ZUNDS_BUILD_GUI)
  file(GLOB shell_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(shell_ui_tests GUI SOURCES ${shell_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(shell_ui_window_xvfb shell_ui_tests "DocumentWindowShell.*")
  # Window > Window Frame Size once more on a screen every offered size fits
  # (the offscreen platform's own screen is 800x600).
  set(wide_env ${ZUNDS_TEST_ENV})
  list(FILTER wide_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
  list(APPEND wide_env "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../fixtures/screens/wide.json")
  add_test(NAME shell_ui_frame_sizes_wide_screen
           COMMAND shell_ui_tests --gtest_filter=DocumentWindowShell.WindowFrameSize*)
  set_tests_properties(shell_ui_frame_sizes_wide_screen PROPERTIES ENVIRONMENT "${wide_env}" TIMEOUT 300)
endif()

# The colour system: its core tests, its widget and real-page tests, and
# screen sampling once more under an X server (offscreen has no screen to read).
file(GLOB colours_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(colours_tests SOURCES ${colours_core_tests} LIBS zunds_core)
if(ZUNDS_BUILD_GUI)
  file(GLOB colours_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(colours_ui_tests GUI SOURCES ${colours_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(colours_ui_sampling_xvfb colours_ui_tests "ScreenSampling.*")
endif()

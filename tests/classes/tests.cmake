# The class system: its core tests, its real-window and real-page tests, and
# an order-mode row dragged with the pointer under an X server (xdotool).
file(GLOB classes_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(classes_tests SOURCES ${classes_core_tests} LIBS zunds_core)
if(ZUNDS_BUILD_GUI)
  file(GLOB classes_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(classes_ui_tests GUI SOURCES ${classes_gui_tests} LIBS zunds_gui)
  zunds_add_xvfb_test(classes_ui_order_drag_xvfb classes_ui_tests "ClassOrderDragOnScreen.*")
endif()

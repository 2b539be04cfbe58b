# Interactions and animations: the core program (a JS engine runs the
# generated script and its helpers) and the windowed program with the real
# window, canvas and an exported site in the engine.
file(GLOB interactions_core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(interactions_tests SOURCES ${interactions_core_tests} LIBS zunds_core Qt6::Qml)

if(ZUNDS_BUILD_GUI)
  file(GLOB interactions_gui_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")
  zunds_add_test(interactions_ui_tests GUI SOURCES ${interactions_gui_tests} LIBS zunds_gui Qt6::Qml)
endif()

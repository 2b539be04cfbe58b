# The text helpers; QJSEngine evaluates the script literals they produce.
file(GLOB model_text_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
zunds_add_test(model_text_tests SOURCES ${model_text_sources} LIBS zunds_core Qt6::Qml)

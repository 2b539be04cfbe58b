# ZundsMCPServer's tests link only its own library: never zunds_core.
file(GLOB mcp_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/*.h")
zunds_add_test(mcp_server_tests SOURCES ${mcp_test_sources} LIBS zunds_mcp Qt6::Network)
target_compile_definitions(mcp_server_tests PRIVATE ZUNDS_MCP_SERVER_PATH="$<TARGET_FILE:ZundsMCPServer>")
# The shared precompiled header is made with the builder's definitions, which
# this program does not have.
set_target_properties(mcp_server_tests PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
add_dependencies(mcp_server_tests ZundsMCPServer)

# A real MCP client (the npm SDK, installed by scripts/install-deps.sh) drives
# the built program end to end. Skipped when its packages are not installed.
find_program(ZUNDS_NODE node)
if(ZUNDS_NODE)
  set(client_dir "${CMAKE_CURRENT_LIST_DIR}/client")
  add_test(NAME mcp_server_sdk_client
           COMMAND "${ZUNDS_NODE}" "${client_dir}/run-client-test.mjs" "$<TARGET_FILE:ZundsMCPServer>")
  set_tests_properties(mcp_server_sdk_client PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

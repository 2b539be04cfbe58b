# End-to-end checks across the real programs: Zunds started offscreen with
# projects open, ZundsMCPServer driven by the npm MCP client, and raw requests
# to the bridge. One Zunds run serves every test of the program, so the
# program is one ctest entry (not one per discovered test).
find_program(ZUNDS_NODE node)
file(GLOB e2e_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/*.h")
add_executable(e2e_tests ${e2e_sources})
target_link_libraries(e2e_tests PRIVATE zunds_test_main zunds_test_support zunds_core Qt6::Network)
target_compile_definitions(e2e_tests PRIVATE
  ZUNDS_E2E_NODE="${ZUNDS_NODE}"
  ZUNDS_E2E_CLIENT_DIR="${CMAKE_SOURCE_DIR}/tests/mcp-server/client")
zunds_warnings(e2e_tests)
add_dependencies(e2e_tests ZundsMCPServer)
# The builder and the resources it loads (editor page, shipped data) are built first.
foreach(needed Zunds zunds_resources zunds_sounds)
  if(TARGET ${needed})
    add_dependencies(e2e_tests ${needed})
  endif()
endforeach()

add_test(NAME e2e_bridge_mcp COMMAND e2e_tests)
set_tests_properties(e2e_bridge_mcp PROPERTIES ENVIRONMENT "${ZUNDS_TEST_ENV}" TIMEOUT 120)

# Links from outside: the real Zunds takes zundsapp links as arguments, from a
# second start over its socket and through the desktop's xdg-open.
file(GLOB e2e_links_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/links/*.cpp")
add_executable(e2e_links_tests ${e2e_links_sources} "${CMAKE_CURRENT_LIST_DIR}/e2esupport.cpp")
target_include_directories(e2e_links_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(e2e_links_tests PRIVATE zunds_test_main zunds_test_support zunds_core Qt6::Network)
target_compile_definitions(e2e_links_tests PRIVATE
  ZUNDS_E2E_NODE="${ZUNDS_NODE}"
  ZUNDS_E2E_CLIENT_DIR="${CMAKE_SOURCE_DIR}/tests/mcp-server/client")
zunds_warnings(e2e_links_tests)
foreach(needed Zunds zunds_resources zunds_sounds)
  if(TARGET ${needed})
    add_dependencies(e2e_links_tests ${needed})
  endif()
endforeach()
add_test(NAME e2e_links COMMAND e2e_links_tests)
set_tests_properties(e2e_links PROPERTIES ENVIRONMENT "${ZUNDS_TEST_ENV}" TIMEOUT 120)

# End-to-end checks across the real programs, Zunds started offscreen. One
# Zunds run serves every test of a program, so each program is one ctest
# entry (not one per discovered test).
find_program(ZUNDS_NODE node)

# zunds_add_e2e_program(target test-name sources...)
function(zunds_add_e2e_program target test_name)
  add_executable(${target} ${ARGN} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/e2esupport.cpp")
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  target_link_libraries(${target} PRIVATE zunds_test_main zunds_test_support zunds_core Qt6::Network)
  target_compile_definitions(${target} PRIVATE
    ZUNDS_E2E_NODE="${ZUNDS_NODE}"
    ZUNDS_E2E_CLIENT_DIR="${CMAKE_SOURCE_DIR}/tests/mcp-server/client")
  zunds_warnings(${target})
  # The builder and the resources it loads (editor page, shipped data) are built first.
  foreach(needed Zunds zunds_resources zunds_sounds)
    if(TARGET ${needed})
      add_dependencies(${target} ${needed})
    endif()
  endforeach()
  add_test(NAME ${test_name} COMMAND ${target})
  set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "${ZUNDS_TEST_ENV}" TIMEOUT 120)
endfunction()

# Projects open, ZundsMCPServer driven by the npm MCP client, and raw
# requests to the bridge.
file(GLOB e2e_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp")
zunds_add_e2e_program(e2e_tests e2e_bridge_mcp ${e2e_sources})
add_dependencies(e2e_tests ZundsMCPServer)

# Links from outside: the real Zunds takes zundsapp links as arguments, from a
# second start over its socket and through the desktop's xdg-open.
file(GLOB e2e_links_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/links/*.cpp")
zunds_add_e2e_program(e2e_links_tests e2e_links ${e2e_links_sources})

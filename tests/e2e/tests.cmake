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
  set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "${ZUNDS_TEST_ENV}" TIMEOUT 120 COST 40)
endfunction()

# Projects open, ZundsMCPServer driven by the npm MCP client, raw requests to
# the bridge, and zund-export on a shared project.
file(GLOB e2e_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp")
zunds_add_e2e_program(e2e_tests e2e_bridge_mcp ${e2e_sources})
add_dependencies(e2e_tests ZundsMCPServer)
# zund-export runs a shared project's export end to end.
if(TARGET zund-export)
  add_dependencies(e2e_tests zund-export)
endif()

# Links from outside: the real Zunds takes zundsapp links as arguments, from a
# second start over its socket and through the desktop's xdg-open.
file(GLOB e2e_links_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/links/*.cpp")
zunds_add_e2e_program(e2e_links_tests e2e_links ${e2e_links_sources})

# A user's click, keys and drags on the real windows under Xvfb
# (xdotool), with the assistant working through ZundsMCPServer beside them.
find_program(ZUNDS_XDOTOOL xdotool)
file(GLOB e2e_desktop_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp")
add_executable(e2e_desktop_tests ${e2e_desktop_sources} "${CMAKE_CURRENT_LIST_DIR}/e2esupport.cpp")
target_include_directories(e2e_desktop_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_CURRENT_LIST_DIR}/desktop")
target_link_libraries(e2e_desktop_tests PRIVATE zunds_test_main zunds_test_support zunds_core Qt6::Network)
target_compile_definitions(e2e_desktop_tests PRIVATE
  ZUNDS_E2E_NODE="${ZUNDS_NODE}"
  ZUNDS_E2E_CLIENT_DIR="${CMAKE_SOURCE_DIR}/tests/mcp-server/client"
  ZUNDS_E2E_XDOTOOL="${ZUNDS_XDOTOOL}")
zunds_warnings(e2e_desktop_tests)
foreach(needed Zunds zunds_resources zunds_sounds ZundsMCPServer zund-dump)
  if(TARGET ${needed})
    add_dependencies(e2e_desktop_tests ${needed})
  endif()
endforeach()
if(ZUNDS_XVFB)
  add_test(NAME e2e_desktop_xvfb
           COMMAND ${ZUNDS_RUN_UNDER_XVFB} 1600x1000 $<TARGET_FILE:e2e_desktop_tests>
                   --gtest_filter=-ElementDragBetweenCanvases.*:ColourTileDrag.*)
  set(e2e_desktop_env ${ZUNDS_TEST_ENV})
  list(FILTER e2e_desktop_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
  list(APPEND e2e_desktop_env "QT_QPA_PLATFORM=xcb")
  set_tests_properties(e2e_desktop_xvfb PROPERTIES ENVIRONMENT "${e2e_desktop_env}" TIMEOUT 300 COST 40)
  # An element dragged between two Multi View panes, on its own display.
  add_test(NAME e2e_desktop_element_drag_xvfb
           COMMAND ${ZUNDS_RUN_UNDER_XVFB} 1600x1000 $<TARGET_FILE:e2e_desktop_tests>
                   --gtest_filter=ElementDragBetweenCanvases.*)
  set_tests_properties(e2e_desktop_element_drag_xvfb PROPERTIES ENVIRONMENT "${e2e_desktop_env}" TIMEOUT 300 COST 40)
  # Colour tiles held and dragged in the colour manager, on their own display.
  add_test(NAME e2e_desktop_colour_tile_drag_xvfb
           COMMAND ${ZUNDS_RUN_UNDER_XVFB} 1600x1000 $<TARGET_FILE:e2e_desktop_tests>
                   --gtest_filter=ColourTileDrag.*)
  set_tests_properties(e2e_desktop_colour_tile_drag_xvfb PROPERTIES ENVIRONMENT "${e2e_desktop_env}" TIMEOUT 300 COST 40)
endif()

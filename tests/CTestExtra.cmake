# Tests beyond the GoogleTest binary. Included by CMakeLists.txt after game_tests exists.

if(GAME_WINDOW AND TARGET platform_window)
  # The window tests (tests/window_*.cpp) drive the real renderer, window and mixer.
  get_target_property(_window_kind platform_window TYPE)
  if(NOT _window_kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(game_tests PRIVATE platform_window)
  endif()

  # The game in a real window under Xvfb, clicked with xdotool, screenshots compared with
  # ImageMagick. The screenshots are kept in <build>/artifacts/window/.
  find_program(GAME_XVFB Xvfb)
  find_program(GAME_XDOTOOL xdotool)
  find_program(GAME_IMPORT import)
  find_program(GAME_COMPARE compare)
  find_program(GAME_CONVERT convert)
  if(GAME_XVFB AND GAME_XDOTOOL AND GAME_IMPORT AND GAME_COMPARE AND GAME_CONVERT)
    add_test(NAME window.xvfb_smoke
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/xvfb_smoke.sh $<TARGET_FILE:scrow>
                     ${CMAKE_BINARY_DIR}/artifacts/window)
    set_tests_properties(window.xvfb_smoke PROPERTIES TIMEOUT 300)
  else()
    message(STATUS "window.xvfb_smoke is left out: it needs Xvfb, xdotool and ImageMagick (scripts/deps installs them)")
  endif()
endif()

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
    # Its replays and settings go into the build folder, not the player's home.
    set_tests_properties(window.xvfb_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT
        "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/user/state;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/user/config")
    # The same window with keys alone (its own folders, set by the script).
    add_test(NAME window.xvfb_keys
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/xvfb_keys.sh $<TARGET_FILE:scrow>
                     ${CMAKE_BINARY_DIR}/artifacts/window-keys)
    set_tests_properties(window.xvfb_keys PROPERTIES TIMEOUT 300)
    # Two whole matches played back in the window, each frame drawn whole too and compared.
    add_test(NAME window.check_redraw
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/check_redraw.sh $<TARGET_FILE:scrow>
                     ${CMAKE_BINARY_DIR}/artifacts/window-redraw)
    set_tests_properties(window.check_redraw PROPERTIES TIMEOUT 300)
  else()
    message(STATUS "window.xvfb_smoke is left out: it needs Xvfb, xdotool and ImageMagick (scripts/deps installs them)")
  endif()
endif()

# ---- The headless tools (app/Tools*.cpp) -------------------------------------------------
# The monkey: random taps on both tables with the invariants checked every frame, split by
# seed so that the parts run side by side; and the scripted scenarios, each compared with the
# output it is expected to print (tests/scenarios/NAME.scn and NAME.out).
if(TARGET scrow)
  foreach(_seed 1 2 3 4)
    add_test(NAME tools.monkey.two_players.seed${_seed}
             COMMAND scrow --headless --monkey --players 2 --rounds 45 --seed ${_seed})
    add_test(NAME tools.monkey.four_players.seed${_seed}
             COMMAND scrow --headless --monkey --players 4 --rounds 15 --seed ${_seed})
    set_tests_properties(tools.monkey.two_players.seed${_seed} tools.monkey.four_players.seed${_seed}
                         PROPERTIES TIMEOUT 300 LABELS tools)
  endforeach()
  # The levels that play by their own policies, with moves of their own (looks, a basra).
  foreach(_level easy hard)
    add_test(NAME tools.monkey.${_level}.two_players
             COMMAND scrow --headless --monkey --players 2 --rounds 45 --seed 5 --bots ${_level})
    add_test(NAME tools.monkey.${_level}.four_players
             COMMAND scrow --headless --monkey --players 4 --rounds 15 --seed 5 --bots ${_level})
    set_tests_properties(tools.monkey.${_level}.two_players tools.monkey.${_level}.four_players
                         PROPERTIES TIMEOUT 300 LABELS tools)
  endforeach()
  # The monkey's own cases: --jobs adds up its jobs' counts into one line; in the rounds it
  # never calls scrow, a two-player deck can run out (seed 80 plays one such round).
  add_test(NAME tools.monkey.jobs COMMAND scrow --headless --monkey --players 2 --rounds 6 --jobs 3 --seed 2)
  set_tests_properties(tools.monkey.jobs PROPERTIES LABELS tools
                       PASS_REGULAR_EXPRESSION "^monkey: seed 2 over 3 jobs, 6 rounds \\(6 two-player, 0 four-player\\), .*, no violation")
  add_test(NAME tools.monkey.two_player_deck_end COMMAND scrow --headless --monkey --players 2 --rounds 6 --seed 80)
  set_tests_properties(tools.monkey.two_player_deck_end PROPERTIES LABELS tools
                       PASS_REGULAR_EXPRESSION " 1 empty-deck ends, no violation")
  # The screen turned at random moments (both tables, every shape) and the record cut and
  # rebuilt as Continue does, over jobs; before the fixes the turned four-player table lost
  # a card (seed 1, round 15 of one run).
  foreach(_players 2 4)
    add_test(NAME tools.monkey.turns_and_continue.players${_players}
             COMMAND scrow --headless --monkey --players ${_players} --rounds 20 --jobs 2 --seed 1 --turns --continue)
    set_tests_properties(tools.monkey.turns_and_continue.players${_players} PROPERTIES TIMEOUT 300 LABELS tools
                         PASS_REGULAR_EXPRESSION "no violation; .* [1-9][0-9]* screen turns, [1-9][0-9]* records cut and rebuilt")
  endforeach()
  add_test(NAME tools.monkey.turns.four_players COMMAND scrow --headless --monkey --players 4 --rounds 15 --seed 1 --turns)
  set_tests_properties(tools.monkey.turns.four_players PROPERTIES TIMEOUT 300 LABELS tools)
  # Replays that cannot be played are refused with one line naming the file and the problem.
  add_test(NAME tools.replay.other_version
           COMMAND scrow --headless --replay ${CMAKE_SOURCE_DIR}/tests/replays/old-version.txt)
  set_tests_properties(tools.replay.other_version PROPERTIES LABELS tools PASS_REGULAR_EXPRESSION
                       "^scrow: [^\n]*old-version.txt: recorded by version 0.9.0 of the game, this is [0-9.]+; play it with that version\n$")
  add_test(NAME tools.replay.broken COMMAND scrow --headless --replay ${CMAKE_SOURCE_DIR}/tests/replays/broken.txt)
  set_tests_properties(tools.replay.broken PROPERTIES LABELS tools PASS_REGULAR_EXPRESSION
                       "^scrow: [^\n]*broken.txt: line 8: 'swipe' is not an input \\(tap, down, up, back or suspend\\)\n$")
  # --record: a match recorded as it goes replays to the same log, and cut short, as far as it went.
  # In a cross build the game runs under the emulator (qemu): the script is handed both.
  add_test(NAME tools.record_replay COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/record_replay.sh
                                            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:scrow>)
  set_tests_properties(tools.record_replay PROPERTIES LABELS tools PASS_REGULAR_EXPRESSION "record and replay: ok")
  add_test(NAME tools.autoplay COMMAND scrow --headless --autoplay --players 4 --seed 3)
  set_tests_properties(tools.autoplay PROPERTIES PASS_REGULAR_EXPRESSION "\nWinners?: " LABELS tools)

  file(GLOB _scenarios CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.scn)
  # In a cross build the game runs under the emulator (qemu); the script must call it too.
  string(REPLACE ";" "|" _emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  foreach(_scn ${_scenarios})
    get_filename_component(_name ${_scn} NAME_WE)
    add_test(NAME tools.scenario.${_name}
             COMMAND ${CMAKE_COMMAND} -DSCROW=$<TARGET_FILE:scrow> -DEMULATOR=${_emulator} -DSCENARIO=${_scn}
                     -DEXPECTED=${CMAKE_SOURCE_DIR}/tests/scenarios/${_name}.out
                     -P ${CMAKE_SOURCE_DIR}/tests/scenarios/compare.cmake
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(tools.scenario.${_name} PROPERTIES TIMEOUT 120 LABELS tools)
  endforeach()
endif()

# ---- The layers --------------------------------------------------------------------------
# platform/ includes nothing of Assets/, the game nothing of Assets/Tools/Script/Debug.
add_test(NAME layers.includes COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tests/layers.cmake)
# No module includes another that includes it back, but for the groups tests/cycles.cmake names.
add_test(NAME layers.cycles COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tests/cycles.cmake)

# ---- Online play ------------------------------------------------------------------------
# The rooms' tables in this process, then a real scrow-server and real clients over sockets.
if(TARGET room AND NOT CMAKE_CROSSCOMPILING)
  file(GLOB _server_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/server/*.cpp)
  add_executable(server_tests ${_server_tests})
  target_include_directories(server_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/server)
  target_link_libraries(server_tests PRIVATE room GTest::gtest GTest::gtest_main)
  if(TARGET scrow-server)
    target_link_libraries(server_tests PRIVATE platform_net)
    target_compile_definitions(server_tests PRIVATE SCROW_SERVER="$<TARGET_FILE:scrow-server>")
    add_dependencies(server_tests scrow-server)
    # One scripted player for the tests that seat a person beside it (web/test/online_test.mjs).
    add_executable(scripted_seat ${CMAKE_SOURCE_DIR}/tests/server/seat/scripted_seat.cpp)
    target_include_directories(scripted_seat PRIVATE ${CMAKE_SOURCE_DIR}/tests/server)
    target_link_libraries(scripted_seat PRIVATE room platform_net)
  endif()
  gtest_discover_tests(server_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS server)
endif()

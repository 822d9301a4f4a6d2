# The browser page (the web preset): scrow.js + scrow.wasm + scrow.data (the fonts and the
# cloud database), and the page itself, web/index.html, copied beside them.
set(GAME_FONT_SOURCE /usr/share/fonts/truetype/dejavu)
# The fonts cut to the characters the game draws (web/subset_fonts.py, with Debian's fonttools
# and its Python; the whole fonts when the cut would lack one).
find_program(FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT FONT_PYTHON)
  find_program(FONT_PYTHON python3 REQUIRED)
endif()
set(PAGE_FONTS ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE FONT_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Assets/*.cpp ${CMAKE_SOURCE_DIR}/Assets/*.h
     ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h)
add_custom_command(OUTPUT ${PAGE_FONTS}
    COMMAND ${FONT_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_fonts.py ${CMAKE_SOURCE_DIR} ${GAME_FONT_SOURCE} ${CMAKE_BINARY_DIR}/fonts
    DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_fonts.py ${FONT_TEXT_SOURCES}
    COMMENT "The page's fonts, cut to the game's characters"
    VERBATIM)
add_custom_target(page_fonts DEPENDS ${PAGE_FONTS})
add_dependencies(scrow page_fonts)
# This Emscripten's libc++ has the coroutine types under std::experimental (platform/time/Sequence.h).
target_compile_options(platform PUBLIC -Wno-deprecated-experimental-coroutine)
target_link_options(scrow PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    # The smaller allocator (a frame allocates next to nothing; bench/README.md).
    -sMALLOC=emmalloc
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # The player's files are kept in the page's storage (web/pre.js).
    -lidbfs.js
    # Under Node (the tests) a folder of the machine can be handed to the game (web/pre.js).
    -lnodefs.js
    # SDL's browser audio calls back into the game through dynCall (a file: the $ must not
    # meet a shell).
    "@${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${CLOUD_DB}@/data/cloud.sqlite")
add_dependencies(scrow cloud_db)
set_property(TARGET scrow APPEND PROPERTY LINK_DEPENDS ${CLOUD_DB} ${PAGE_FONTS} ${CMAKE_SOURCE_DIR}/web/pre.js
    ${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp)

# The yardstick page for the frame-time figures (index.html?app=bare_webgl).
add_executable(bare_webgl web/bare_webgl.cpp)
target_link_libraries(bare_webgl PRIVATE PkgConfig::SDL2)
target_link_options(bare_webgl PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The page around the game: index.html, the icons, the manifest, the service worker (with the
# content hash of this build) and files.txt, the list of what the page server serves.
find_program(NODE_EXE NAMES node nodejs REQUIRED)
add_custom_target(page ALL
    COMMAND ${NODE_EXE} ${CMAKE_SOURCE_DIR}/web/make_page.mjs ${CMAKE_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/make_page.mjs ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/index.html
    COMMENT "The page: icons, manifest, service worker, files.txt"
    VERBATIM)
add_dependencies(page scrow bare_webgl)

# What the page runs once or never in a frame (the tools, start-up, building the scenes, the
# menus, the cloud, the adverts, the online client, the bots' and the words' work done once a
# move) is built for size; the frame's own code (the engine, the renderer, the interface, the
# table's scripts) stays at -O2, where -Os made the deal's frame slower (bench/README.md).
set(PAGE_COLD_GLOBS app/Tools*.cpp app/RunHeadless.cpp app/Launch.cpp app/Options.cpp app/main.cpp app/Matches.cpp
    platform/cloud/*.cpp platform/ads/*.cpp platform/net/*.cpp platform/log/*.cpp platform/app/UserFolders.cpp
    platform/audio/*.cpp
    Assets/Scenes/*.cpp "Assets/Tools/Script/Offline Mode/Menu/*.cpp" "Assets/Tools/Script/Offline Mode/Menu/AD/*.cpp"
    Assets/Tools/Script/OnlineMode/*.cpp Assets/Tools/Script/Debug/*.cpp)
foreach(name Tutorial TableHistory TableJournal TableWords TableKeys BotPolicy BotLevels PlayerInfo ResolutionManager
        BotController TableState TableRules TableMoves TablePlumbing TableStatus TableCaption TableHint CardID CartTrigger
        HandRow ScreenShapeCamera)
  list(APPEND PAGE_COLD_GLOBS "Assets/Tools/Script/Offline Mode/${name}.cpp")
endforeach()
list(TRANSFORM PAGE_COLD_GLOBS PREPEND ${CMAKE_SOURCE_DIR}/)
file(GLOB PAGE_COLD_SOURCES CONFIGURE_DEPENDS ${PAGE_COLD_GLOBS})
# (but what runs every frame there: the table's looks and turn, the pause menu's and the speed's updates)
list(FILTER PAGE_COLD_SOURCES EXCLUDE REGEX "/(TableLooks|TableTurn|PauseMenu|GameSpeed|MenuBack)\\.cpp$")
set_source_files_properties(${PAGE_COLD_SOURCES} ${TOOLS_SOURCES} PROPERTIES COMPILE_OPTIONS -Os)

# The browser page (the web preset): scrow.js + scrow.wasm + scrow.data (the fonts and the
# cloud database), and the page itself, web/index.html, copied beside them.
set(GAME_FONT_SOURCE /usr/share/fonts/truetype/dejavu)
# This Emscripten's libc++ has the coroutine types under std::experimental (platform/time/Sequence.h).
target_compile_options(platform PUBLIC -Wno-deprecated-experimental-coroutine)
target_link_options(scrow PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # The player's files are kept in the page's storage (web/pre.js).
    -lidbfs.js
    # SDL's browser audio calls back into the game through dynCall (a file: the $ must not
    # meet a shell).
    "@${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp"
    "SHELL:--preload-file ${GAME_FONT_SOURCE}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${GAME_FONT_SOURCE}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${CLOUD_DB}@/data/cloud.sqlite")
add_dependencies(scrow cloud_db)
set_property(TARGET scrow APPEND PROPERTY LINK_DEPENDS ${CLOUD_DB} ${CMAKE_SOURCE_DIR}/web/pre.js
    ${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp)
add_custom_command(TARGET scrow POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
            ${CMAKE_BINARY_DIR}/index.html)

# The yardstick page for the frame-time figures (index.html?app=bare_webgl).
add_executable(bare_webgl web/bare_webgl.cpp)
target_link_libraries(bare_webgl PRIVATE PkgConfig::SDL2)
target_link_options(bare_webgl PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The web build: Emscripten's own toolchain, with the libraries scripts/web-libs built from
# Debian's sources (build/web-libs/prefix) found through pkg-config.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(GAME_WEB_LIBS "${CMAKE_CURRENT_LIST_DIR}/../build/web-libs/prefix")
get_filename_component(GAME_WEB_LIBS "${GAME_WEB_LIBS}" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${GAME_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${GAME_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Build-time tools (the cloud database maker) run under Node. Node 18+ has fetch(), which
# this Emscripten's loader mistakes for a browser's; without it the loader reads files.
find_program(GAME_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GAME_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)

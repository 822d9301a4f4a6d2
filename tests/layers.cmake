# The layers, checked over the sources' includes (cmake -DSOURCE_DIR=... -P tests/layers.cmake):
#   the engine (platform/) includes nothing of the game or the tools;
#   the game (Assets/, but for the tools' folder) includes nothing of the tools.
# The include paths already refuse such a header by name; this catches a relative path
# ("../Debug/ToolsGame.h") too. One line per offending include, and a failure.
cmake_minimum_required(VERSION 3.25)
set(_bad "")
function(_check_folder folder pattern what)
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.cc")
  foreach(_f IN LISTS _files)
    if(_f MATCHES "/Assets/Tools/Script/Debug/" AND folder STREQUAL "Assets")
      continue()
    endif()
    file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_l IN LISTS _lines)
      if(_l MATCHES "${pattern}")
        file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_f}")
        set(_bad "${_bad}${_rel}: ${_l} (${what})\n" PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()

# The tools' own headers, by name: the game may not name any of them.
file(GLOB _tools RELATIVE "${SOURCE_DIR}/Assets/Tools/Script/Debug" "${SOURCE_DIR}/Assets/Tools/Script/Debug/*.h")
list(JOIN _tools "|" _toolNames)
string(REPLACE "." "\\." _toolNames "${_toolNames}")

_check_folder(platform "Assets/|\\.\\./|\"(${_toolNames})\"" "the engine includes only the engine")
set(_engine_bad "${_bad}")
set(_bad "")
_check_folder(Assets "Debug/|(^|[\"/])(${_toolNames})\"" "the game does not include the tools")
set(_bad "${_engine_bad}${_bad}")
if(_bad)
  message(FATAL_ERROR "Includes across the layers:\n${_bad}")
endif()
message(STATUS "layers: the engine includes no game header, the game no tools header")

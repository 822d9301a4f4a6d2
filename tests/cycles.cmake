# The modules' includes form no cycle (cmake -DSOURCE_DIR=... -P tests/cycles.cmake).
# A module is a header and its sources (Foo.h, Foo.cpp, Foo_sdl.cpp, Foo_gl.cpp); module A
# depends on B when a file of A includes B's header. A cycle means neither can be read,
# built or changed without the other: the lower one must not know the higher one.
#
# The groups below are tied on purpose (or not yet untied); each is allowed as it is, and
# only as it is: a cycle outside them, or one of them taking in another module, fails.
cmake_minimum_required(VERSION 3.25)

set(_allowed_groups
  # The table's wired components: the controller hands the turn to the players, the players
  # hand it back, and a bot's memory watches its bot (the scene data wires them to each other).
  "BotController,BotLevels,GameMaster,PlayerControl,PlayerInfo,TableMoves"
  # An object and its transform are one thing seen from two sides.
  "GameObject,Transform"
  # The renderer's passes and its shader programs (platform/render).
  "GlBackdrop,GlPasses,GlShaders"
  # The interface's controls and the keyboard's focus ring that walks over them.
  "Focus,UI"
  # The advert service and what shows its adverts.
  "Ads,Presenter"
  # The saved settings hold the table's speed; the speed reads them when a table loads.
  "GameSettings,GameSpeed")

# ---- the modules and their includes -------------------------------------------------------
file(GLOB_RECURSE _files "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
     "${SOURCE_DIR}/Assets/*.h" "${SOURCE_DIR}/Assets/*.cpp" "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp")

function(_module_of file out)
  file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${file}")
  string(REGEX REPLACE "(_sdl|_gl)?\\.(h|cpp)$" "" _rel "${_rel}")
  set(${out} "${_rel}" PARENT_SCOPE)
endfunction()

# A header included by its bare name is found by that name, when only one file has it.
set(_names "")
foreach(_f IN LISTS _files)
  get_filename_component(_n "${_f}" NAME)
  string(MAKE_C_IDENTIFIER "${_n}" _id)
  if(DEFINED _by_${_id})
    set(_by_${_id} "")
  else()
    set(_by_${_id} "${_f}")
  endif()
endforeach()

set(_modules "")
foreach(_f IN LISTS _files)
  _module_of("${_f}" _m)
  list(FIND _modules "${_m}" _i)
  if(_i LESS 0)
    list(LENGTH _modules _i)
    list(APPEND _modules "${_m}")
    set(_out_${_i} "")
  endif()
  get_filename_component(_dir "${_f}" DIRECTORY)
  file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_l IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _inc "${_l}")
    set(_to "")
    if(EXISTS "${SOURCE_DIR}/${_inc}")
      set(_to "${SOURCE_DIR}/${_inc}")
    elseif(EXISTS "${_dir}/${_inc}")
      get_filename_component(_to "${_dir}/${_inc}" ABSOLUTE)
    else()
      get_filename_component(_n "${_inc}" NAME)
      string(MAKE_C_IDENTIFIER "${_n}" _id)
      if(DEFINED _by_${_id})
        set(_to "${_by_${_id}}")
      endif()
    endif()
    if(_to STREQUAL "")
      continue()
    endif()
    _module_of("${_to}" _t)
    if(NOT _t STREQUAL _m)
      list(APPEND _edges "${_m}>${_t}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _edges)

# ---- the modules on a cycle ---------------------------------------------------------------
# An edge "A>B": A includes B.
macro(_ends edge from to)
  string(REPLACE ">" ";" _pair "${edge}")
  list(GET _pair 0 ${from})
  list(GET _pair 1 ${to})
endmacro()

# Strip every module with nothing left to include or nothing left including it, until none
# goes: what remains lies on a cycle or between two.
set(_left "${_modules}")
while(TRUE)
  set(_from "")
  set(_into "")
  foreach(_e IN LISTS _edges)
    _ends("${_e}" _a _b)
    list(APPEND _from "${_a}")
    list(APPEND _into "${_b}")
  endforeach()
  set(_keep "")
  foreach(_m IN LISTS _left)
    list(FIND _from "${_m}" _i)
    list(FIND _into "${_m}" _j)
    if(_i GREATER_EQUAL 0 AND _j GREATER_EQUAL 0)
      list(APPEND _keep "${_m}")
    endif()
  endforeach()
  list(LENGTH _left _before)
  list(LENGTH _keep _after)
  set(_left "${_keep}")
  set(_kept_edges "")
  foreach(_e IN LISTS _edges)
    _ends("${_e}" _a _b)
    list(FIND _left "${_a}" _i)
    list(FIND _left "${_b}" _j)
    if(_i GREATER_EQUAL 0 AND _j GREATER_EQUAL 0)
      list(APPEND _kept_edges "${_e}")
    endif()
  endforeach()
  set(_edges "${_kept_edges}")
  if(_after EQUAL _before)
    break()
  endif()
endwhile()

# The modules `start` reaches (forward: along the includes; backward: against them).
function(_reach start forward out)
  set(_seen "${start}")
  set(_todo "${start}")
  while(_todo)
    list(POP_FRONT _todo _m)
    foreach(_e IN LISTS _edges)
      _ends("${_e}" _a _b)
      if(NOT forward)
        set(_t "${_a}")
        set(_a "${_b}")
        set(_b "${_t}")
      endif()
      if(_a STREQUAL _m)
        list(FIND _seen "${_b}" _i)
        if(_i LESS 0)
          list(APPEND _seen "${_b}")
          list(APPEND _todo "${_b}")
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} "${_seen}" PARENT_SCOPE)
endfunction()

set(_bad "")
set(_done "")
foreach(_m IN LISTS _left)
  list(FIND _done "${_m}" _i)
  if(_i GREATER_EQUAL 0)
    continue()
  endif()
  _reach("${_m}" TRUE _ahead)
  _reach("${_m}" FALSE _behind)
  set(_group "")
  set(_names "")
  foreach(_a IN LISTS _ahead)
    list(FIND _behind "${_a}" _j)
    if(_j GREATER_EQUAL 0)
      list(APPEND _group "${_a}")
      get_filename_component(_n "${_a}" NAME)
      list(APPEND _names "${_n}")
    endif()
  endforeach()
  list(APPEND _done ${_group})
  list(LENGTH _group _size)
  if(_size LESS 2)
    continue()
  endif()
  list(SORT _names)
  list(JOIN _names "," _names)
  list(FIND _allowed_groups "${_names}" _known)
  if(_known GREATER_EQUAL 0)
    continue()
  endif()
  string(APPEND _bad "  ${_names}:\n")
  foreach(_e IN LISTS _edges)
    _ends("${_e}" _a _b)
    list(FIND _group "${_a}" _i)
    list(FIND _group "${_b}" _j)
    if(_i GREATER_EQUAL 0 AND _j GREATER_EQUAL 0)
      string(APPEND _bad "    ${_a} includes ${_b}\n")
    endif()
  endforeach()
endforeach()

if(_bad)
  message(FATAL_ERROR "Modules that include each other (a new cycle: make the lower module not know the "
                      "higher one, or if the tie is meant, name the group in tests/cycles.cmake):\n${_bad}")
endif()
message(STATUS "cycles: no module cycle beyond the known groups")

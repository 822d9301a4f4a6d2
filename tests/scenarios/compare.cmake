# Runs one scenario and compares what it prints with the expected output beside it.
# cmake -DSCROW=<scrow> [-DEMULATOR=<runner|arg|...>] -DSCENARIO=<file.scn> -DEXPECTED=<file.out> -P compare.cmake
# A scenario whose expected output ends in a "! line N: ..." error must exit 2, any other 0.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${SCROW} --scenario ${SCENARIO}
                OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE code)
file(READ ${EXPECTED} want)
set(want_code 0)
if(want MATCHES "(^|\n)! line [0-9]+: [^\n]*\n?$")
  set(want_code 2)
endif()
if(NOT got STREQUAL want)
  string(REPLACE ".out" ".got" got_file ${EXPECTED})
  get_filename_component(got_name ${got_file} NAME)
  set(got_file ${CMAKE_CURRENT_BINARY_DIR}/${got_name})
  file(WRITE ${got_file} "${got}")
  message(FATAL_ERROR "${SCENARIO} printed something else than ${EXPECTED}\n"
                      "what it printed is in ${got_file}; compare them with: diff ${EXPECTED} ${got_file}\n${err}")
endif()
if(NOT code EQUAL want_code)
  message(FATAL_ERROR "${SCENARIO} exited ${code}, not ${want_code}\n${err}")
endif()

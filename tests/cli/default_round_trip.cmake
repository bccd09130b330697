# The printed default scenario, run as a file, tells the same story as the built-in one.
# -DEMU=path -DOUT=folder [-DEMULATOR="qemu-arm;-L;..."]
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${EMULATOR} ${EMU} --print-default-scenario
                RESULT_VARIABLE status OUTPUT_FILE ${OUT}/default.toml)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--print-default-scenario: exit status ${status}")
endif()
foreach(run builtin file)
  if(run STREQUAL "file")
    set(scenario ${OUT}/default.toml)
  else()
    set(scenario "")
  endif()
  # The story only: the full timeline shows pointers, which differ from run to run.
  execute_process(COMMAND ${EMULATOR} ${EMU} --quiet ${scenario} WORKING_DIRECTORY ${OUT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out_${run})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} run: exit status ${status}")
  endif()
  # Past the first line, which names the scenario.
  string(FIND "${out_${run}}" "\n" first_line_end)
  string(SUBSTRING "${out_${run}}" ${first_line_end} -1 story_${run})
endforeach()
if(NOT story_builtin STREQUAL story_file)
  message(FATAL_ERROR "the printed scenario tells another story:\n${story_file}")
endif()

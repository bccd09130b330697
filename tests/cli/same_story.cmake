# Every run of a scenario tells the same story: the timeline and the trace file of two runs are
# the same to the byte, and the printed default scenario, run as a file, tells the built-in
# one's story.
# -DEMU=path -DOUT=folder -DEXAMPLES=folder [-DEMULATOR="qemu-arm;-L;..."]
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${EMULATOR} ${EMU} --print-default-scenario
                RESULT_VARIABLE status OUTPUT_FILE ${OUT}/default.toml)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--print-default-scenario: exit status ${status}")
endif()

# Runs the scenario (the built-in one for "") in a folder of its own; sets `timeline` to what
# it printed past the first line, which names the scenario, and `trace` to its trace file.
function(run_in folder scenario)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${EMULATOR} ${EMU} --trace t.jsonl ${scenario}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${scenario}: exit status ${status}")
  endif()
  string(FIND "${out}" "\n" first_line_end)
  string(SUBSTRING "${out}" ${first_line_end} -1 out)
  file(READ ${folder}/t.jsonl trace)
  set(timeline "${out}" PARENT_SCOPE)
  set(trace "${trace}" PARENT_SCOPE)
endfunction()

function(same what scenario first second)
  if(NOT first STREQUAL second)
    file(WRITE ${OUT}/first.txt "${first}")
    file(WRITE ${OUT}/second.txt "${second}")
    message(FATAL_ERROR "${scenario}: ${what} differ; see ${OUT}/first.txt and second.txt")
  endif()
endfunction()

file(GLOB examples ${EXAMPLES}/*.toml)
set(index 0)
foreach(scenario "" ${OUT}/default.toml ${examples})
  math(EXPR index "${index} + 1")
  run_in(${OUT}/${index}a "${scenario}")
  set(first_timeline "${timeline}")
  set(first_trace "${trace}")
  run_in(${OUT}/${index}b "${scenario}")
  same("the timelines of two runs" "${scenario}" "${first_timeline}" "${timeline}")
  same("the trace files of two runs" "${scenario}" "${first_trace}" "${trace}")
  if(scenario STREQUAL "")
    set(builtin_timeline "${timeline}")
    set(builtin_trace "${trace}")
  elseif(scenario STREQUAL "${OUT}/default.toml")
    same("the printed and the built-in scenario's timelines" "${scenario}"
         "${builtin_timeline}" "${timeline}")
    same("the printed and the built-in scenario's traces" "${scenario}"
         "${builtin_trace}" "${trace}")
  endif()
endforeach()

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

# Runs the scenario (the built-in one for "") in a folder of its own, its timeline into
# timeline.txt and its trace into t.jsonl there. The stories are compared as files: an
# hour's trace is tens of megabytes.
function(run_in folder scenario)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${EMULATOR} ${EMU} --trace t.jsonl ${scenario}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status
                  OUTPUT_FILE ${folder}/timeline.txt)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${scenario}: exit status ${status}; its output is in ${folder}")
  endif()
endfunction()

function(same_files what scenario first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${second}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${scenario}: ${what} differ; see ${first} and ${second}")
  endif()
endfunction()

# The timeline past its first line, which names the scenario.
function(story_of timeline_file variable)
  file(READ ${timeline_file} text)
  string(FIND "${text}" "\n" first_line_end)
  string(SUBSTRING "${text}" ${first_line_end} -1 text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

file(GLOB examples ${EXAMPLES}/*.toml)
set(index 0)
foreach(scenario "" ${OUT}/default.toml ${examples})
  math(EXPR index "${index} + 1")
  set(first ${OUT}/${index}a)
  set(second ${OUT}/${index}b)
  set(name "${scenario}")
  if(name STREQUAL "")
    set(name "the built-in scenario")
  endif()
  run_in(${first} "${scenario}")
  run_in(${second} "${scenario}")
  same_files("the timelines of two runs" "${name}" ${first}/timeline.txt ${second}/timeline.txt)
  same_files("the trace files of two runs" "${name}" ${first}/t.jsonl ${second}/t.jsonl)
  if(scenario STREQUAL "")
    set(builtin ${first})
  elseif(scenario STREQUAL "${OUT}/default.toml")
    story_of(${builtin}/timeline.txt builtin_story)
    story_of(${first}/timeline.txt printed_story)
    if(NOT builtin_story STREQUAL printed_story)
      message(FATAL_ERROR "the printed and the built-in scenario's timelines differ; see "
                          "${builtin}/timeline.txt and ${first}/timeline.txt")
    endif()
    same_files("the printed and the built-in scenario's traces" "${scenario}"
               ${builtin}/t.jsonl ${first}/t.jsonl)
  endif()
endforeach()
# The hour's files are large: kept only when the story differed.
file(REMOVE_RECURSE ${OUT})

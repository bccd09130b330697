# Bad input and outputs that cannot be written, a row each: the emulator must refuse them with
# the exit status and a message naming the place and the problem, before the run (nothing on
# standard output, nothing written), and never block on them.
# -DEMU=path -DSOURCE=tests/cli -DSCRATCH=folder [-DEMULATOR="qemu-arm;-L;..."]
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(failures "")
set(run_with "")

# One row: the arguments ("|" between them; a "|" at the end for an empty last one), the exit
# status, what standard error must hold; the files after it must not be there afterwards.
function(refused name expected args pattern)
  set(empty_last "")
  if(args MATCHES "[|]$")
    string(REGEX REPLACE "[|]$" "" args "${args}")
    set(empty_last EMPTY)
  endif()
  string(REPLACE "|" ";" args "${args}")
  if(empty_last)
    # A list drops empty elements: the empty argument is written out.
    execute_process(COMMAND ${run_with} ${EMULATOR} ${EMU} ${args} ""
                    WORKING_DIRECTORY "${SCRATCH}" TIMEOUT 60
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${run_with} ${EMULATOR} ${EMU} ${args}
                    WORKING_DIRECTORY "${SCRATCH}" TIMEOUT 60
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  set(problem "")
  if(NOT status STREQUAL "${expected}")
    string(APPEND problem "exit status ${status}, expected ${expected}; ")
  endif()
  if(NOT err MATCHES "${pattern}")
    string(APPEND problem "standard error does not match ${pattern}; ")
  endif()
  if(NOT out STREQUAL "")
    string(APPEND problem "something ran and printed; ")
  endif()
  foreach(file IN LISTS ARGN)
    if(EXISTS "${file}")
      string(APPEND problem "${file} was written; ")
    endif()
  endforeach()
  if(problem)
    set(failures "${failures}\n${name}: ${problem}\n  stdout: ${out}\n  stderr: ${err}" PARENT_SCOPE)
  endif()
endfunction()

# Fixtures: a FIFO, a file beyond the scenario files' bound, a picture for skins (the screen as
# the default story leaves it), skins with numbers at the end of the integers.
execute_process(COMMAND mkfifo "${SCRATCH}/fifo" RESULT_VARIABLE no_fifo)
execute_process(COMMAND truncate -s 17M "${SCRATCH}/big.toml")
execute_process(COMMAND ${EMULATOR} ${EMU} --quiet --screenshot "${SCRATCH}/front.png"
                WORKING_DIRECTORY "${SCRATCH}" OUTPUT_QUIET)
file(WRITE "${SCRATCH}/corner-x.toml" "image = \"front.png\"\nscreen = [9223372036854775707, 0]\n")
file(WRITE "${SCRATCH}/corner-y.toml" "image = \"front.png\"\nscreen = [0, 9223372036854775707]\n")
file(WRITE "${SCRATCH}/events.toml"
     "image = \"front.png\"\nscreen = [0, 0]\nevents = [9223372036854775707, 0, 10, 10]\n")
file(WRITE "${SCRATCH}/huge.toml" "image = \"${SOURCE}/huge-skin.bmp\"\nscreen = [0, 0]\n")
file(WRITE "${SCRATCH}/endless-picture.toml" "image = \"/dev/zero\"\nscreen = [0, 0]\n")
file(WRITE "${SCRATCH}/shot-nowhere.toml"
     "time_limit_ms = 1000\n[[screenshot]]\nat_ms = 500\nfile = \"missing/s.png\"\n")
file(WRITE "${SCRATCH}/a-file" "")
set(no_folder "the folder /nonexistent/dir does not exist")

# Inputs: exit status 2.
refused(empty_scenario_name 2 "|" "the scenario's file name is empty")
if(no_fifo EQUAL 0)
  refused(fifo_scenario 2 "${SCRATCH}/fifo" "fifo: is a FIFO, not a scenario file")
  refused(fifo_skin 2 "--window|--skin|${SCRATCH}/fifo" "fifo: is a FIFO, not a skin file")
  refused(fifo_font 2 "--font|${SCRATCH}/fifo" "fifo: is a FIFO, not a font file")
endif()
refused(device_scenario 2 "/dev/zero" "/dev/zero: is a device, not a scenario file")
refused(large_scenario 2 "${SCRATCH}/big.toml"
        "big.toml: the scenario file is 17825792 bytes; a scenario file may have at most 16 MiB")
refused(missing_scenario 2 "${SCRATCH}/none.toml"
        "none.toml: cannot open the scenario file: No such file or directory")
refused(skin_corner_x 2 "--window|--skin|${SCRATCH}/corner-x.toml"
        "corner-x.toml:2:10: \"screen\" must be [[]x, y[]], where the 320 x 480 screen's top left corner stands in the 320 x 480 picture")
refused(skin_corner_y 2 "--window|--skin|${SCRATCH}/corner-y.toml"
        "corner-y.toml:2:10: \"screen\" must be")
refused(skin_events 2 "--window|--skin|${SCRATCH}/events.toml"
        "events.toml:3:10: \"events\" must be [[]x, y, width, height[]] inside the 320 x 480 picture")
# Only a header: it is refused by its size before anything is decoded.
refused(skin_picture_too_large 2 "--window|--skin|${SCRATCH}/huge.toml"
        "huge.toml:1:9: [^\n]*huge-skin.bmp: the picture is 8192 x 8192 pixels; a skin's picture may be at most 4096 x 4096")
refused(skin_picture_device 2 "--window|--skin|${SCRATCH}/endless-picture.toml"
        "endless-picture.toml:1:9: /dev/zero: is a device, not a skin picture")
refused(test_empty_path 2 "test|" "a PATH is empty")
foreach(shard 1/-1 -1/2 0/1 1/0 2/1 1/ /2 1 1/2x +1/2 " 1/2" 1/99999999999 1/4294967297)
  string(MAKE_C_IDENTIFIER "shard_${shard}" row)
  refused(${row} 2 "test|--shard|${shard}|${SOURCE}/suite" "--shard: [^\n]* is not K/N with 1 <= K <= N")
endforeach()
refused(negative_from 2 "--from|-5" "--from: a device time is not negative")

# Outputs: exit status 1, before anything runs or is written.
refused(trace_missing_folder 1 "--trace|/nonexistent/dir/t.jsonl"
        "/nonexistent/dir/t.jsonl: cannot write the trace file: ${no_folder}")
refused(trace_is_folder 1 "--trace|${SCRATCH}" "cannot write the trace file: is a folder")
refused(screenshot_missing_folder 1 "--trace|${SCRATCH}/t.jsonl|--screenshot|/nonexistent/dir/s.png"
        "/nonexistent/dir/s.png: cannot write the screenshot: ${no_folder}" "${SCRATCH}/t.jsonl")
refused(screenshot_is_folder 1 "--screenshot|${SCRATCH}" "cannot write the screenshot: is a folder")
refused(screenshot_in_a_file 1 "--screenshot|${SCRATCH}/a-file/s.png"
        "a-file/s.png: cannot write the screenshot: [^\n]*a-file is not a folder")
refused(screenshot_on_a_device 1 "--screenshot|/dev/null"
        "/dev/null: cannot write the screenshot: is not a regular file")
refused(scenario_screenshot 1 "${SCRATCH}/shot-nowhere.toml"
        "missing/s.png: cannot write the scenario's screenshot: the folder missing does not exist")
refused(frames_in_a_file 1 "--frames|${SCRATCH}/a-file" "a-file: cannot write frames in it: is not a folder")
refused(record_missing_folder 1 "--window|--record|/nonexistent/dir/r.toml"
        "/nonexistent/dir/r.toml: cannot write the recording: ${no_folder}")
refused(junit_missing_folder 1 "test|--junit|/nonexistent/dir/r.xml|${SOURCE}/suite"
        "/nonexistent/dir/r.xml: cannot write the JUnit report: ${no_folder}")

# The system's reasons, where a user without the rights can be had: as root, the emulator runs
# as nobody.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(SETPRIV setpriv)
set(nobody_runs_it YES)
if(uid STREQUAL "0" AND SETPRIV)
  # The build may lie in a folder only root may enter (mktemp -d makes them so), where nobody
  # may not be able to start the emulator (under qemu it must read it).
  execute_process(COMMAND ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups ${EMULATOR}
                          ${EMU} --help
                  RESULT_VARIABLE cannot_run OUTPUT_QUIET ERROR_QUIET)
  if(cannot_run)
    set(nobody_runs_it NO)
    message(STATUS "the user nobody cannot start ${EMU}: the rows of missing rights are left out")
  endif()
endif()
if((NOT uid STREQUAL "0" OR SETPRIV) AND nobody_runs_it)
  set(rights "${SCRATCH}")
  if(uid STREQUAL "0")
    set(run_with ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
    # Nor may it reach the build's folders there: the rows' files then go where it can.
    execute_process(COMMAND ${run_with} test -x "${SCRATCH}" RESULT_VARIABLE unreachable)
    if(unreachable)
      string(RANDOM LENGTH 12 tag)
      set(rights "/tmp/trelvane-bad-input-${tag}")
    endif()
  endif()
  file(MAKE_DIRECTORY "${rights}/read-only" "${rights}/closed/inner")
  file(WRITE "${rights}/locked.toml" "time_limit_ms = 1000\n")
  file(CHMOD "${rights}/locked.toml" PERMISSIONS OWNER_WRITE)
  file(CHMOD "${rights}" "${rights}/read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
       OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(CHMOD "${rights}/read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(CHMOD "${rights}/closed" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  refused(unreadable_scenario 2 "${rights}/locked.toml"
          "locked.toml: cannot open the scenario file: Permission denied")
  refused(screenshot_no_permission 1 "--screenshot|${rights}/read-only/s.png"
          "read-only/s.png: cannot write the screenshot: no file can be made in [^\n]*read-only: Permission denied")
  refused(screenshot_unreachable_folder 1 "--screenshot|${rights}/closed/inner/s.png"
          "inner/s.png: cannot write the screenshot: the folder [^\n]*closed/inner cannot be reached: Permission denied")
  set(run_with "")
  if(NOT rights STREQUAL SCRATCH)
    file(REMOVE_RECURSE "${rights}")
  endif()
elseif(NOT SETPRIV)
  message(STATUS "as root without setpriv: the rows of missing rights are left out")
endif()

# A picture that cannot be written whole (here beyond a file size limit of 4 KiB, as on a full
# disk) leaves no cut file: neither at its name nor under a temporary one; a file already at
# its name is left as it was, and frames written before it are whole.
find_program(PRLIMIT prlimit)
if(PRLIMIT)
  file(MAKE_DIRECTORY "${SCRATCH}/cut")
  file(WRITE "${SCRATCH}/cut/trelvane-menu.png" "an earlier picture")
  execute_process(COMMAND ${PRLIMIT} --fsize=4096 ${EMULATOR} ${EMU} --quiet
                          --frames "${SCRATCH}/cut/frames"
                  WORKING_DIRECTORY "${SCRATCH}/cut" TIMEOUT 60
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB_RECURSE left RELATIVE "${SCRATCH}/cut" "${SCRATCH}/cut/*")
  set(problem "")
  if(NOT status EQUAL 1)
    string(APPEND problem "exit status ${status}, expected 1; ")
  endif()
  if(NOT err MATCHES "frames/[0-9]+ms.png: writing the PNG file failed: File too large")
    string(APPEND problem "no frame's failure on standard error; ")
  endif()
  # The default story's screenshot of the menu is larger than 4 KiB.
  if(NOT err MATCHES "trelvane-menu.png: writing the PNG file failed: File too large")
    string(APPEND problem "no screenshot's failure on standard error; ")
  endif()
  # The picture already there is left as it was.
  file(READ "${SCRATCH}/cut/trelvane-menu.png" earlier)
  if(NOT earlier STREQUAL "an earlier picture")
    string(APPEND problem "trelvane-menu.png was changed; ")
  endif()
  list(REMOVE_ITEM left trelvane-menu.png)
  foreach(file IN LISTS left)
    file(SIZE "${SCRATCH}/cut/${file}" size)
    if(file MATCHES "[.]tmp$" OR size LESS 12)
      string(APPEND problem "${file} was left; ")
    else()
      math(EXPR from "${size} - 12")
      file(READ "${SCRATCH}/cut/${file}" end OFFSET ${from} HEX)
      if(NOT end STREQUAL "0000000049454e44ae426082")
        string(APPEND problem "${file} is cut; ")
      endif()
    endif()
  endforeach()
  if(problem)
    set(failures "${failures}\ncut_pictures: ${problem}\n  left: ${left}\n  stderr: ${err}")
  endif()
else()
  message(STATUS "prlimit missing: the cut pictures' row is left out")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()

# Whether the tests and the benchmarks are built. Building and running trelvane-emu needs no
# GoogleTest: by default (AUTO) the tests, and the benchmarks with them (they run the world the
# tests describe), are built where GoogleTest is found and left out with a note where not; ON
# requires it and stops the configure without it (the test script asks for that); OFF leaves
# both out. Sets TRELVANE_BUILD_TESTS.

set(TRELVANE_TESTS AUTO CACHE STRING
    "Build the tests and the benchmarks: AUTO (where GoogleTest is found), ON (require it) or OFF")
set_property(CACHE TRELVANE_TESTS PROPERTY STRINGS AUTO ON OFF)

string(TOUPPER "${TRELVANE_TESTS}" tests_choice)
set(TRELVANE_BUILD_TESTS OFF)
if(tests_choice STREQUAL "AUTO")
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(TRELVANE_BUILD_TESTS ON)
  else()
    message(STATUS "GoogleTest not found: the tests and the benchmarks are left out "
                   "(scripts/install-deps.sh host installs it)")
  endif()
elseif(tests_choice MATCHES "^(ON|YES|TRUE|Y|1)$")
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "TRELVANE_TESTS is ON, but GoogleTest (libgtest-dev) is missing: "
                        "scripts/install-deps.sh host installs it, or configure with "
                        "-DTRELVANE_TESTS=AUTO to build without the tests")
  endif()
  set(TRELVANE_BUILD_TESTS ON)
elseif(NOT tests_choice MATCHES "^(OFF|NO|FALSE|N|0)$")
  message(FATAL_ERROR "TRELVANE_TESTS is '${TRELVANE_TESTS}': use AUTO, ON or OFF")
endif()

# Whether the tests and the benchmarks are built. Building and running trelvane-emu needs
# neither GoogleTest nor Google Benchmark: by default (AUTO) each part is built where its
# library is found and left out with a note where not; ON requires both and stops the configure
# without them (the test script asks for that); OFF leaves both out.
# Sets TRELVANE_BUILD_TESTS and TRELVANE_BUILD_BENCHMARKS.

set(TRELVANE_TESTS AUTO CACHE STRING
    "Build the tests and the benchmarks: AUTO (where GoogleTest and Google Benchmark are found), ON (require them) or OFF")
set_property(CACHE TRELVANE_TESTS PROPERTY STRINGS AUTO ON OFF)

string(TOUPPER "${TRELVANE_TESTS}" tests_choice)
set(TRELVANE_BUILD_TESTS OFF)
set(TRELVANE_BUILD_BENCHMARKS OFF)
if(tests_choice STREQUAL "AUTO")
  find_package(GTest QUIET)
  find_package(benchmark QUIET)
  if(GTest_FOUND)
    set(TRELVANE_BUILD_TESTS ON)
  else()
    message(STATUS "GoogleTest not found: the tests are left out "
                   "(scripts/install-deps.sh host installs them)")
  endif()
  # The benchmarks run the world the tests describe (tests/), so they come with the tests.
  if(benchmark_FOUND AND GTest_FOUND)
    set(TRELVANE_BUILD_BENCHMARKS ON)
  elseif(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: the benchmarks are left out "
                   "(scripts/install-deps.sh host installs it)")
  endif()
elseif(tests_choice MATCHES "^(ON|YES|TRUE|Y|1)$")
  find_package(GTest QUIET)
  find_package(benchmark QUIET)
  set(tests_missing "")
  if(NOT GTest_FOUND)
    list(APPEND tests_missing "GoogleTest (libgtest-dev)")
  endif()
  if(NOT benchmark_FOUND)
    list(APPEND tests_missing "Google Benchmark (libbenchmark-dev)")
  endif()
  if(tests_missing)
    list(JOIN tests_missing " and " tests_missing)
    message(FATAL_ERROR "TRELVANE_TESTS is ON, but ${tests_missing} is missing: "
                        "scripts/install-deps.sh host installs it, or configure with "
                        "-DTRELVANE_TESTS=AUTO to build without the tests")
  endif()
  set(TRELVANE_BUILD_TESTS ON)
  set(TRELVANE_BUILD_BENCHMARKS ON)
elseif(NOT tests_choice MATCHES "^(OFF|NO|FALSE|N|0)$")
  message(FATAL_ERROR "TRELVANE_TESTS is '${TRELVANE_TESTS}': use AUTO, ON or OFF")
endif()

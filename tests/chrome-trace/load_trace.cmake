# The Chrome trace file of the default run, loaded by a trace-event library from the npm
# registry. The library is installed with `npm ci` from this folder's lock file into OUT (in
# the build tree), once, and again whenever the lock file changes.
# -DEMU=path -DNODE=path -DNPM=path -DSOURCE=this folder -DOUT=folder -DPROCESS=name
if(NOT NODE OR NOT NPM)
  message(FATAL_ERROR "this test needs Node.js and npm (Debian: apt-get install nodejs npm, "
                      "or scripts/install-deps.sh); CMake found node='${NODE}', npm='${NPM}'")
endif()
file(MAKE_DIRECTORY ${OUT})

set(library ${OUT}/node_modules/@tracerbench/trace-model/package.json)
set(installed_lock ${OUT}/installed-package-lock.json)
set(up_to_date FALSE)
if(EXISTS ${library} AND EXISTS ${installed_lock})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/package-lock.json
                          ${installed_lock} RESULT_VARIABLE differ)
  if(differ EQUAL 0)
    set(up_to_date TRUE)
  endif()
endif()
if(NOT up_to_date)
  file(REMOVE ${installed_lock})
  file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${OUT})
  # npm's own time-outs, so that an unreachable registry fails within a few minutes at most;
  # a cached copy of the package is taken without asking the registry.
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund --ignore-scripts --prefer-offline
                          --fetch-timeout=30000 --fetch-retries=1 --fetch-retry-mintimeout=2000
                          --fetch-retry-maxtimeout=10000
                  WORKING_DIRECTORY ${OUT} TIMEOUT 240
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    execute_process(COMMAND ${NPM} config get registry OUTPUT_VARIABLE registry
                    OUTPUT_STRIP_TRAILING_WHITESPACE TIMEOUT 30)
    message(FATAL_ERROR "could not install @tracerbench/trace-model from the npm registry "
                        "(${registry}): npm ci ended with '${status}'; is the registry "
                        "reachable? What npm said:\n${out}${err}")
  endif()
  file(COPY_FILE ${SOURCE}/package-lock.json ${installed_lock})
endif()

# In OUT, where the default run's screenshots go too.
execute_process(COMMAND ${EMU} --trace ${OUT}/default.json --trace-format chrome
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE status OUTPUT_FILE ${OUT}/default.txt ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the default run ended with status ${status}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${OUT}/node_modules
                        ${NODE} ${SOURCE}/check-trace.js ${OUT}/default.json ${PROCESS}
                WORKING_DIRECTORY ${OUT} TIMEOUT 120 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the library did not read the trace as written (status ${status})")
endif()

# Runs a fuzzer for a while: new inputs go to a fresh folder of the build, given first, so that
# the seed folders after it are only read.
# -DFUZZER=path -DWORK_DIR=folder -DSEEDS=folders;... -DOPTIONS=libFuzzer options;...
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus ${WORK_DIR}/artifacts)
execute_process(COMMAND ${FUZZER} ${OPTIONS} -artifact_prefix=${WORK_DIR}/artifacts/
                        ${WORK_DIR}/corpus ${SEEDS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${WORK_DIR}/artifacts")
endif()

# Runs a fuzzer once on every input it has crashed on before.
# -DFUZZER=path -DINPUTS=folder -DOPTIONS=libFuzzer options;...
file(GLOB inputs LIST_DIRECTORIES false ${INPUTS}/*)
list(FILTER inputs EXCLUDE REGEX "/\\.[^/]*$")
if(NOT inputs)
  message(STATUS "no inputs in ${INPUTS}")
  return()
endif()
execute_process(COMMAND ${FUZZER} ${OPTIONS} ${inputs} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}) on an input of ${INPUTS}")
endif()

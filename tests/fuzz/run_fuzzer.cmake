# Runs one fuzz target for a bounded time over a fresh copy of its committed
# seed corpus; the copy, in the build tree, takes what the run adds, so the
# source tree is never written. Fails on any finding (crash, sanitizer
# report, leak, broken check, slow input).
# cmake -DFUZZER=... -DCORPUS=... -DWORK=... -DSECONDS=... -DMAX_LEN=... -P run_fuzzer.cmake
foreach(var FUZZER CORPUS WORK SECONDS MAX_LEN)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_fuzzer.cmake: ${var} is not set")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${CORPUS}")
    message(FATAL_ERROR "no seed corpus at ${CORPUS}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artefacts")
file(COPY "${CORPUS}/" DESTINATION "${WORK}/corpus")

execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10
            -print_final_stats=1 -artifact_prefix=${WORK}/artefacts/ "${WORK}/corpus"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status)

file(GLOB findings "${WORK}/artefacts/*")
if(NOT status EQUAL 0 OR findings)
    message(FATAL_ERROR "${FUZZER}: a finding (exit status ${status}); the input is in "
                        "${WORK}/artefacts/ and replays with: ${FUZZER} <input>")
endif()

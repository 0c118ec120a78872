# Runs one QtTest program under Wine and shows its results: without a terminal QtTest under Wine
# prints nothing, so the results go to a file, read back here.
#   cmake -DPROGRAM=<test.exe> -DRESULTS=<file> -P RunUnderWine.cmake
file(REMOVE ${RESULTS})
# Wine hands the program no QT_ variable: the test prefix sets QT_QPA_PLATFORM in its registry.
execute_process(COMMAND wine ${PROGRAM} -o ${RESULTS},txt RESULT_VARIABLE status)
if(EXISTS ${RESULTS})
    file(READ ${RESULTS} results)
    message("${results}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()

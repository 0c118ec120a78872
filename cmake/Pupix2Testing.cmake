# pupix2_add_unit_test(NAME <test> [TARGET <executable>] SOURCES <files...> LIBS <targets...>)
# Builds one QtTest executable and registers it with CTest under the unit label,
# on the offscreen platform so that no display is needed.
# Each test is named after its folder and file, as settings_tst_regdocument or e2e_test_drag.
function(pupix2_add_unit_test)
    cmake_parse_arguments(ARG "" "NAME;TARGET" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TARGET)
        set(ARG_TARGET ${ARG_NAME})
    endif()
    add_executable(${ARG_TARGET} ${ARG_SOURCES})
    set_target_properties(${ARG_TARGET} PROPERTIES AUTOMOC ON)
    target_link_libraries(${ARG_TARGET} PRIVATE ${ARG_LIBS} Qt6::Test)
    if(WIN32)
        add_test(NAME ${ARG_NAME} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${ARG_TARGET}>
                 -DRESULTS=${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.txt
                 -P ${PROJECT_SOURCE_DIR}/cmake/RunUnderWine.cmake)
    else()
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_TARGET})
    endif()
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS unit)
endfunction()

# pupix2_add_library(<name> STATIC|MODULE <sources...>)
# One of the program's libraries. Its users include its headers by their path under src/
# ("eye/pupil.h"); where it has Designer forms, its headers include the code uic writes for
# them, so that folder is published too.
function(pupix2_add_library name)
    add_library(${name} ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    list(FILTER ARGN INCLUDE REGEX "\\.ui$")
    if(ARGN)
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    endif()
endfunction()

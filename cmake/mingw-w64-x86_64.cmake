# Cross-compiles the settings library and its tests for 64-bit Windows with Debian's MinGW-w64
# (packages g++-mingw-w64-x86-64-posix, wine). Use with -DPUPIX2_SETTINGS_ONLY=ON: there is no Qt
# for this compiler here. Tests run through Wine, against Wine's registry.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PUPIX2_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PUPIX2_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PUPIX2_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PUPIX2_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PUPIX2_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the test programs run under Wine without the compiler's DLLs on its path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(PUPIX2_WINE NAMES wine wine64)
if(PUPIX2_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PUPIX2_WINE})
endif()

# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), for the
# settings-only build (-DPUPIX2_SETTINGS_ONLY=ON), for Qt's own build (scripts/build-qt-windows.sh)
# and for the whole program against that Qt (-DPUPIX2_WINDOWS_QT=<its prefix>). Tests run through
# Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PUPIX2_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PUPIX2_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PUPIX2_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PUPIX2_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PUPIX2_MINGW_TRIPLET})
# The Qt built for this compiler: its packages are searched like the compiler's own. Its prefix
# is a root and its lib/cmake the prefix path, as Qt's own toolchain file does (CMake's rerooting
# would join a prefix equal to a root onto itself).
if(PUPIX2_WINDOWS_QT)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${PUPIX2_WINDOWS_QT})
    list(PREPEND CMAKE_PREFIX_PATH ${PUPIX2_WINDOWS_QT}/lib/cmake)
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PUPIX2_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The host's pkg-config must not hand the host's libraries to this compiler.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${PUPIX2_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(PUPIX2_WINE NAMES wine wine64)
if(PUPIX2_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PUPIX2_WINE})
endif()

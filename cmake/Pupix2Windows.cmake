# The Windows program's icon and version, and the tree its installer and zip hold: bin/ with the
# program, Qt's DLLs and the compiler's runtime; lib/ with the font viewer and the Qt plugins the
# program loads; share/ with the help and Qt's Japanese texts.
#   cmake --build <build> --target pupix2_windows_packages
# makes pupix2-<version>-setup.exe (NSIS) and pupix2-<version>-windows-x64.zip in the build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(windows_dir ${CMAKE_BINARY_DIR}/windows)
set(PUPIX2_WINDOWS_ICON ${windows_dir}/pupix2.ico)
set(icon_pictures)
foreach(side 16 24 32 48 64 128 256)
    list(APPEND icon_pictures ${PUPIX2_HOST_BUILD}/icons/hicolor/${side}x${side}/apps/pupix2.png)
endforeach()
add_custom_command(OUTPUT ${PUPIX2_WINDOWS_ICON}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/makeico.py ${PUPIX2_WINDOWS_ICON}
            ${icon_pictures}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/makeico.py ${icon_pictures}
    COMMENT "Packing the program's icon")
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/pupix2.rc.in ${windows_dir}/pupix2.rc @ONLY)
target_sources(pupix2 PRIVATE ${windows_dir}/pupix2.rc)
set_source_files_properties(${windows_dir}/pupix2.rc PROPERTIES OBJECT_DEPENDS ${PUPIX2_WINDOWS_ICON})

install(TARGETS pupix2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help DESTINATION ${CMAKE_INSTALL_DATADIR}/pupix2)

# Qt's DLLs and plugins, only those the program loads.
foreach(library Core Gui Widgets PrintSupport)
    install(FILES $<TARGET_FILE:Qt6::${library}> DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
foreach(plugin platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin)
    string(REPLACE ":" ";" plugin ${plugin})
    list(GET plugin 0 folder)
    list(GET plugin 1 target)
    install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION lib/qt6/plugins/${folder})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/windows/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})
# Qt's Japanese texts are the same file on every system: the build machine's.
find_file(PUPIX2_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
install(FILES ${PUPIX2_QTBASE_JA} DESTINATION share/qt6/translations)

# The compiler's runtime, which Qt's DLLs and the program share.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}")
        find_file(runtime_path_${runtime} ${runtime} PATHS /usr/${PUPIX2_MINGW_TRIPLET}/lib
                  REQUIRED)
        set(runtime_path ${runtime_path_${runtime}})
    endif()
    install(FILES ${runtime_path} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The packages.
find_program(PUPIX2_MAKENSIS makensis)
set(stage ${windows_dir}/stage)
set(installer ${CMAKE_BINARY_DIR}/pupix2-${PROJECT_VERSION}-setup.exe)
set(zip ${CMAKE_BINARY_DIR}/pupix2-${PROJECT_VERSION}-windows-x64.zip)
add_custom_target(pupix2_windows_packages
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${installer} ${zip}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage}/Pupix2 --strip
    COMMAND ${PUPIX2_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
            -DSTAGE=${stage}/Pupix2 -DICON=${PUPIX2_WINDOWS_ICON} -DOUTFILE=${installer}
            ${PROJECT_SOURCE_DIR}/resources/windows/pupix2.nsi
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Pupix2
    DEPENDS pupix2 pupix2_fontviewer_module ${PUPIX2_WINDOWS_ICON}
    COMMENT "Making ${installer} and ${zip}"
    VERBATIM)

# Qt's DLLs and the compiler's runtime come with their symbols: the packages hold them stripped,
# as --strip does for the program's own files.
install(CODE "
    file(GLOB_RECURSE binaries \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${binaries} COMMAND_ERROR_IS_FATAL ANY)
")

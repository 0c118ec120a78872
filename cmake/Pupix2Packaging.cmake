# The Debian package: `cpack -G DEB` in the build folder makes pupix2_<version>_<arch>.deb.
include(GNUInstallDirs)

set(PUPIX2_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pupix2)
# Debian wants its changelog compressed without a time stamp, so that rebuilds are identical.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/resources/debian/changelog
            > ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog)
add_custom_target(pupix2_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
# Made for installing from a file, not for Debian's archive: no bug to close in the changelog.
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pupix2)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${PUPIX2_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pupix2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kavrel)
set(CPACK_PACKAGE_CONTACT "Pupix2 developers <pupix2@kavrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eyes on the desktop that follow the mouse pointer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary first and indents these lines itself.
set(CPACK_PACKAGE_DESCRIPTION "Pupix2 shows two small eye-shaped windows whose pupils follow the mouse
pointer anywhere on the screen, blinking and winking now and then. A control
panel sets the eyes' size, shape, rotation and colours; every setting and
window place is kept per user. The user interface is Japanese.")
# The libraries come from dpkg-shlibdeps; Qt's X11 platform plugin and a Japanese Gothic face are
# loaded at run time, so no library dependency would bring them in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

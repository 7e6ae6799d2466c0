# Installing the programs, their desktop entry and icon, and the Debian package
# CPack makes of them (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(TARGETS kalun-cog kalun-frame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/share/kalun-cog.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/kalun-cog.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME kalun-cog)
set(CPACK_PACKAGE_VENDOR "Kalun")
set(CPACK_PACKAGE_CONTACT "Kalun developers <kalun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer and command-line tools for H8 camera frames and their detected circle")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link decide the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Gothic face the window's labels ask for (without it another face stands
# in) and the Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installing the programs, their desktop entry and icon, and the Debian package
# CPack makes of them (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(TARGETS kalun-cog kalun-frame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/share/kalun-cog.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/kalun-cog.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages and the changelog, compressed as Debian wants them: gzip -9
# without a name or time stamp, so the same sources give the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(kalun_gzipped)
foreach(source share/man/kalun-cog.1 share/man/kalun-frame.1 share/doc/changelog)
    get_filename_component(name ${source} NAME)
    set(gzipped ${CMAKE_BINARY_DIR}/share/${name}.gz)
    add_custom_command(OUTPUT ${gzipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${CMAKE_BINARY_DIR}/share/${name}
        COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/share/${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND kalun_gzipped ${gzipped})
endforeach()
add_custom_target(kalun_docs ALL DEPENDS ${kalun_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/share/kalun-cog.1.gz ${CMAKE_BINARY_DIR}/share/kalun-frame.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(kalun_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kalun-cog)
install(FILES ${PROJECT_SOURCE_DIR}/share/doc/copyright ${CMAKE_BINARY_DIR}/share/changelog.gz
        DESTINATION ${kalun_doc_dir})

set(CPACK_PACKAGE_NAME kalun-cog)
set(CPACK_PACKAGE_VENDOR "Kalun")
set(CPACK_PACKAGE_CONTACT "Kalun developers <maintainers@kalun.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer and command-line tools for H8 camera frames and their detected circle")
set(CPACK_PACKAGE_DESCRIPTION "kalun-cog shows the frames of the H8 camera in colour, reads out the raw
Y, U and V bytes under the mouse and runs a centre-of-gravity blob detector
beside the circle the device stored, with a window for tuning its colour
rules on a recording. kalun-frame does the same work on many frames without
a display: conversion, detection, scans against the stored circles,
synthetic frames and fitting colour rules.")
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

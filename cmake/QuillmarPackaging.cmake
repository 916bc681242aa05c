# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the installation carries besides the program and its desktop entry, and the Debian package made of it with
# `cpack -G DEB` in the build directory.
set(QUILLMAR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QUILLMAR_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
# Debian keeps a package's documents under its own name, not the project's.
set(QUILLMAR_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillmar)

# The repository's address reaches the manual page, the metainfo and the copyright file, so a new setting changes all.
configure_file(${QUILLMAR_PACKAGING_DIR}/quillmar.1.in ${QUILLMAR_PACKAGING_OUT}/quillmar.1 @ONLY)
configure_file(${QUILLMAR_PACKAGING_DIR}/org.example.quillmar.metainfo.xml.in
               ${QUILLMAR_PACKAGING_OUT}/org.example.quillmar.metainfo.xml @ONLY)
configure_file(${QUILLMAR_PACKAGING_DIR}/copyright.in ${QUILLMAR_PACKAGING_OUT}/copyright @ONLY)

# Debian wants the changelog and manual pages compressed at the highest level and without a time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS ${QUILLMAR_PACKAGING_DIR}/changelog ${QUILLMAR_PACKAGING_OUT}/quillmar.1)
    cmake_path(GET source FILENAME name)
    set(output ${QUILLMAR_PACKAGING_OUT}/gz/${name}.gz)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${QUILLMAR_PACKAGING_OUT}/gz/${name}
                       COMMAND ${GZIP_PROGRAM} -9nf ${QUILLMAR_PACKAGING_OUT}/gz/${name}
                       DEPENDS ${source}
                       VERBATIM)
    list(APPEND compressed ${output})
endforeach()
# Every document the installation carries, as one target of the whole build, which cpack builds first as usual; the
# configured ones are made when the build is configured.
add_custom_target(quillmar_documents ALL
                  DEPENDS ${compressed} ${QUILLMAR_PACKAGING_OUT}/copyright
                          ${QUILLMAR_PACKAGING_OUT}/org.example.quillmar.metainfo.xml)

install(FILES ${QUILLMAR_PACKAGING_OUT}/gz/changelog.gz ${QUILLMAR_PACKAGING_OUT}/copyright
        DESTINATION ${QUILLMAR_DOC_DIR})
install(FILES ${QUILLMAR_PACKAGING_OUT}/gz/quillmar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLMAR_PACKAGING_OUT}/org.example.quillmar.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon goes to hicolor, the theme that every desktop's own theme falls back on: the drawing for any size, and
# the bitmaps rendered from it for the sizes that menus and software centres ask for.
set(QUILLMAR_ICONS_DIR ${PROJECT_SOURCE_DIR}/app/icons)
set(QUILLMAR_ICON_THEME_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${QUILLMAR_ICONS_DIR}/quillmar.svg DESTINATION ${QUILLMAR_ICON_THEME_DIR}/scalable/apps)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    install(FILES ${QUILLMAR_ICONS_DIR}/${size}x${size}/quillmar.png
            DESTINATION ${QUILLMAR_ICON_THEME_DIR}/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmar developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A user's package carries no debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillmar developers <quillmar@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${REPOSITORY_URL}")
# CPack puts the summary first and indents these lines.
set(CPACK_PACKAGE_DESCRIPTION "Quillmar moves every file directly in the chosen folder into a sub-folder
named after its category and extension, such as Documents/Pdf or Videos/Mp4.
Hidden files and desktop.ini stay where they are, a file never replaces
another, and each category can be left alone.")
# The Qt libraries and their versions come from the binary itself; the xcb platform plugin ships with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Start button's glyph is only in Symbola; without it the button shows a box. Without Qt's Wayland plugin a
# Wayland desktop runs the program through Xwayland, or cannot start it where there is no X display.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-symbola, qt6-wayland")

include(CPack)

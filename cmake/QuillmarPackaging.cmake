# The Debian package, built with `cpack -G DEB` in the build directory: the program and its desktop entry.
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# CPack puts the summary first and indents these lines.
set(CPACK_PACKAGE_DESCRIPTION "Quillmar moves every file directly in the chosen folder into a sub-folder
named after its category and extension, such as Documents/Pdf or Videos/Mp4.
Hidden files and desktop.ini stay where they are, a file never replaces
another, and each category can be left alone.")
# The Qt libraries and their versions come from the binary itself; the xcb platform plugin ships with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Start button's glyph is only in Symbola; without it the button shows a box.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-symbola)

include(CPack)

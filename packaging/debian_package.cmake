# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in a release build makes brimtag_<version>_<arch>.deb
# from the files cmake --install puts in place (bench/check_package.sh builds and checks it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimtag)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BRIMTAG_PACKAGE_MAINTAINER}")
# The summary and the description, the section, the priority and the packages the
# program needs beside its libraries are those of debian/control (read by
# debian_control.cmake), without the variables that dh fills in.
brimtag_read_control_field("${brimtag_control_binary}" Description brimtag_description)
string(REGEX REPLACE "^([^\n]*)\n(.*)$" "\\1" CPACK_PACKAGE_DESCRIPTION_SUMMARY
       "${brimtag_description}")
string(REGEX REPLACE "^([^\n]*)\n(.*)$" "\\2" CPACK_PACKAGE_DESCRIPTION "${brimtag_description}")
# A "." alone stands for an empty line; CPack writes an empty line so again.
string(REGEX REPLACE "(^|\n)\\.(\n|$)" "\\1\\2" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRIMTAG_PACKAGE_MAINTAINER}")
brimtag_read_control_field("${brimtag_control_source}" Section CPACK_DEBIAN_PACKAGE_SECTION)
brimtag_read_control_field("${brimtag_control_source}" Priority CPACK_DEBIAN_PACKAGE_PRIORITY)
# The libraries the program links come from dpkg-shlibdeps; beside them the window needs a
# Japanese Gothic face for its captions, and xdg-open to show the help document; on a
# Wayland desktop it recommends Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
foreach(field Depends Recommends)
    brimtag_read_control_field("${brimtag_control_binary}" ${field} brimtag_relations)
    string(REGEX REPLACE "\\$\\{[^}]*\\}," "" brimtag_relations "${brimtag_relations}")
    string(REGEX REPLACE "[ \t\n]+" " " brimtag_relations "${brimtag_relations}")
    string(STRIP "${brimtag_relations}" brimtag_relations)
    string(REGEX REPLACE ",$" "" brimtag_relations "${brimtag_relations}")
    string(TOUPPER ${field} field_name)
    set(CPACK_DEBIAN_PACKAGE_${field_name} "${brimtag_relations}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

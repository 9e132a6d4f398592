# The Debian package of both programs (scripts/package.sh): `cpack -G DEB`
# in a build configured for the prefix /usr. Its dependencies come from the
# shared libraries the programs link (dpkg-shlibdeps), not from a list kept
# by hand; its version is the project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovra-programmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kovra Programmer developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare and transfer the files of Kovra terminals")
set(CPACK_PACKAGE_DESCRIPTION
    "Kovra Programmer prepares everything a Kovra hand-held data-collection terminal
runs and holds: programs of field definitions, lookup and data files (also
imported from dBase and comma-separated text), the terminal's setup, and
libraries of these files. It sends them to the terminal and receives them over
a serial line with XMODEM or plain ASCII, and converts the files of the older
Luvan model.

kovra-tool does the same from the command line, for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KOVRA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The Debian package: `cpack -G DEB` in the build folder makes vm003_<version>_<arch>.deb
# with everything `cmake --install` installs, under /usr whatever prefix the build was
# configured with (files are staged through DESTDIR, so the CUPS filter lands in CUPS's
# own /usr/lib/cups as it does on a direct install).
set(CPACK_PACKAGE_NAME vm003)
set(CPACK_PACKAGE_VENDOR "Velmora Computer")
set(VM003_PACKAGE_MAINTAINER "vm003 maintainers <vm003@localhost>" CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${VM003_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report preview and printing for character-mode print files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Accounting and billing programs of the character-mode era write invoices and
ledgers as print files for dot-matrix printers (ESC/P). This package opens them
in a report window, prints them raw or as the printer would print them on any
printer, converts them to PDF, PNG and HTML, makes text, HTML and workbook
reports, and serves the automation class Class1 to hosts through the vm003
command and the shared libraries libvm003.so, libvm.so and libvrepod.so.
A CUPS filter prints ESC/P data on any queue.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR DEB)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# Libraries from dpkg-shlibdeps; besides them, the fonts every page is drawn in (found by
# name through fontconfig, so no library dependency names them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# A shlibs file, so that packages built against the libraries depend on this one, in
# this version or a later one (the SONAME changes when a later one no longer fits).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The printed page's face for characters Liberation Mono lacks (box lines and others).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# The filter is of use with a CUPS server; printing itself talks to any CUPS through libcups.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)

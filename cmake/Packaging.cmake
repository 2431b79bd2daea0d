# `make deb`: two Debian packages built by CPack, `kurvex` (the programs, component
# "programs") and `kurvex-designer` (the Designer plugin, component "designer").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kurvex-Suite")
# Each package's description starts with its own synopsis line, so no common summary is set.
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs)
if(TARGET kurvex_designer)
  list(APPEND CPACK_COMPONENTS_ALL designer)
endif()
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A placeholder on a reserved domain, so that no real person or mailbox is named; a
# distributor sets their own with -DKVX_DEB_MAINTAINER="Name <mail>".
set(kvx_deb_maintainer_default "Die Kurvex-Entwickler <entwickler@kurvex.invalid>")
set(KVX_DEB_MAINTAINER "${kvx_deb_maintainer_default}" CACHE STRING "Maintainer field of the Debian packages")
# A build folder configured before keeps the earlier default, a local address Debian refuses.
if(KVX_DEB_MAINTAINER STREQUAL "Kurvex-Suite <kurvex@localhost>")
  set(KVX_DEB_MAINTAINER "${kvx_deb_maintainer_default}" CACHE STRING "Maintainer field of the Debian packages" FORCE)
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KVX_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME kurvex)
set(CPACK_DEBIAN_PROGRAMS_FILE_NAME DEB-DEFAULT)
string(JOIN "\n" CPACK_COMPONENT_PROGRAMS_DESCRIPTION
    "Diagramme und Lernprogramme: Folgenschau, Netzkart, kurvex"
    "Deutschsprachige Programme zum Lehren und Ausprobieren rund um die"
    "Diagrammkomponente TKurvex: Folgenschau zeichnet Zahlenfolgen, Netzkart"
    "trainiert eine Kohonen-Karte, kurvex zeichnet Diagramme ohne Fenster in"
    "Bilddateien.")
# The libraries come from the binaries themselves; Qt's window system plugin, its German
# texts and the fonts the stored windows are measured in are loaded at run time.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME kurvex-designer)
set(CPACK_DEBIAN_DESIGNER_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
string(JOIN "\n" CPACK_COMPONENT_DESIGNER_DESCRIPTION
    "Die Diagrammkomponente TKurvex für Qt 6 Designer"
    "Ein Plugin für Qt 6 Designer: TKurvex erscheint in der Widget-Liste unter"
    "„Kurvex“ und schreibt seine Vorgabedateien beim Speichern des Formulars.")
# Designer's runtime library comes from the plugin itself; Designer the program is what
# loads it.
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "kurvex (= ${PROJECT_VERSION}), designer-qt6")

# Debian's tools flag sections a program does not need at run time.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebStripSections.cmake)
include(CPack)

# `make deb`: a Debian package of the programs (component "programs"), built by CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kurvex-Suite")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Diagramme und Lernprogramme: Folgenschau, Netzkart, kurvex")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Deutschsprachige Programme zum Lehren und Ausprobieren rund um die"
    "Diagrammkomponente TKurvex: Folgenschau zeichnet Zahlenfolgen, Netzkart"
    "trainiert eine Kohonen-Karte, kurvex zeichnet Diagramme ohne Fenster in"
    "Bilddateien.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(KVX_DEB_MAINTAINER "Kurvex-Suite <kurvex@localhost>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KVX_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries themselves; Qt's window system plugin, its German
# texts and the fonts the stored windows are measured in are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# What `make install` puts where: programs, launchers, icons, the MIME types of the
# chart's files and the man page made from docs/kurvex.md.
include(GNUInstallDirs)

# Every man page has one source, a section of a manual in docs/: the tool's in kurvex.md,
# the window programs' in programme.md.
add_executable(readme2man ${CMAKE_SOURCE_DIR}/tools/readme2man/readme2man.cpp)
set(KVX_MANPAGE ${CMAKE_BINARY_DIR}/man/kurvex.1)
set(KVX_MANPAGES)
function(kvx_manpage name manual heading)
  set(page ${CMAKE_BINARY_DIR}/man/${name}.1)
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND readme2man ${CMAKE_SOURCE_DIR}/docs/${manual} ${heading} ${name} 1
            "Kurvex-Suite ${PROJECT_VERSION}" ${page}
    COMMAND gzip -9nkf ${page}
    DEPENDS readme2man ${CMAKE_SOURCE_DIR}/docs/${manual}
    COMMENT "Man page ${name}.1 from docs/${manual}"
    VERBATIM)
  set(KVX_MANPAGES ${KVX_MANPAGES} ${page}.gz PARENT_SCOPE)
endfunction()
kvx_manpage(kurvex kurvex.md "kurvex (Kommandozeile)")
foreach(program Folgenschau Netzkart NetzkartLite Rahmenschau)
  kvx_manpage(${program} programme.md ${program})
endforeach()
add_custom_target(manpage ALL DEPENDS ${KVX_MANPAGES})

# PNG renditions of the SVG icons for desktops that do not scale SVG.
add_executable(svg2png ${CMAKE_SOURCE_DIR}/tools/svg2png/svg2png.cpp)
target_link_libraries(svg2png PRIVATE Qt6::Gui Qt6::Svg)
set(KVX_ICON_SIZES 16 32 48 64 128 256)
set(KVX_ICON_NAMES kurvex kurvex-folgenschau kurvex-netzkart kurvex-netzkartlite kurvex-rahmenschau)
set(KVX_PNG_ICONS)
foreach(icon ${KVX_ICON_NAMES})
  set(outputs)
  foreach(size ${KVX_ICON_SIZES})
    list(APPEND outputs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${icon}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND svg2png ${CMAKE_SOURCE_DIR}/resources/icons/${icon}.svg ${CMAKE_BINARY_DIR}/icons ${icon}
            ${KVX_ICON_SIZES}
    DEPENDS svg2png ${CMAKE_SOURCE_DIR}/resources/icons/${icon}.svg
    COMMENT "PNG icons of ${icon}.svg"
    VERBATIM)
  list(APPEND KVX_PNG_ICONS ${outputs})
endforeach()
add_custom_target(png_icons ALL DEPENDS ${KVX_PNG_ICONS})
foreach(size ${KVX_ICON_SIZES})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/${size}x${size}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT programs
          FILES_MATCHING PATTERN "*.png")
endforeach()
# Programs with a window get a launcher; the tool is for the command line.
set(KVX_GUI_PROGRAMS Folgenschau Netzkart NetzkartLite Rahmenschau)
foreach(program ${KVX_GUI_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    string(TOLOWER ${program} lower)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/kurvex-${lower}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/kurvex-${lower}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT programs)
    install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  endif()
endforeach()
if(TARGET kurvex_cli)
  install(TARGETS kurvex_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  install(FILES ${KVX_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/kurvex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT programs)
install(FILES ${CMAKE_SOURCE_DIR}/resources/mime/kurvex.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT programs)

# What Debian wants beside every package: the licence in machine-readable form and the
# changelog (a native package's, hence changelog.gz), under the package's own name.
set(KVX_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${KVX_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/debian/changelog' > '${KVX_CHANGELOG}'"
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog
  COMMENT "changelog.gz from debian/changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${KVX_CHANGELOG})
foreach(component programs designer)
  if(component STREQUAL programs)
    set(package kurvex)
  else()
    set(package kurvex-designer)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${KVX_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# Bash completion of the tool, where bash-completion loads it on demand.
if(TARGET kurvex_cli)
  install(FILES ${CMAKE_SOURCE_DIR}/tools/kurvex/kurvex.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kurvex COMPONENT programs)
endif()

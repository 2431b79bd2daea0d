# What `make install` puts where: programs, launchers, icons, the MIME types of the
# chart's files and the man page made from docs/kurvex.md.
include(GNUInstallDirs)

# The man page has one source, the manual in docs/kurvex.md.
add_executable(readme2man ${CMAKE_SOURCE_DIR}/tools/readme2man/readme2man.cpp)
set(KVX_MANPAGE ${CMAKE_BINARY_DIR}/man/kurvex.1)
add_custom_command(
  OUTPUT ${KVX_MANPAGE} ${KVX_MANPAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND readme2man ${CMAKE_SOURCE_DIR}/docs/kurvex.md "kurvex (Kommandozeile)" kurvex 1
          "Kurvex-Suite ${PROJECT_VERSION}" ${KVX_MANPAGE}
  COMMAND gzip -9nkf ${KVX_MANPAGE}
  DEPENDS readme2man ${CMAKE_SOURCE_DIR}/docs/kurvex.md
  COMMENT "Man page kurvex.1 from docs/kurvex.md"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${KVX_MANPAGE}.gz)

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

# Bash completion of the tool, where bash-completion loads it on demand.
if(TARGET kurvex_cli)
  install(FILES ${CMAKE_SOURCE_DIR}/tools/kurvex/kurvex.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kurvex COMPONENT programs)
endif()

# cmake --install: the game as a Linux desktop game. The real programs live in
# libexec/zorvel, the data tree read-only in share/zorvel; bin/zorvel and
# bin/zorvel-fullscreen are launchers that give the player a writable copy of the
# data tree (packaging/launcher.sh.in). bin/zorvel-coursegen starts the course generator
# in the installed data tree (packaging/coursegen.sh.in), bin/zorvel-replay the replay checker
# there (packaging/replay.sh.in). Tests, benchmarks and the build's
# own tools are not installed.
include(GNUInstallDirs)

set(ZORVEL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zorvel)
set(ZORVEL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zorvel)

install(TARGETS zorvel zorvel-fullscreen zorvel-coursegen zorvel-replay RUNTIME DESTINATION ${ZORVEL_PROGRAM_DIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/PELK_Zorvel DESTINATION ${ZORVEL_DATA_DIR}
  FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The launcher finds the programs and the data relative to itself, so the prefix can
# still be chosen at install time (cmake --install --prefix).
file(RELATIVE_PATH ZORVEL_LAUNCHER_TO_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZORVEL_PROGRAM_DIR})
file(RELATIVE_PATH ZORVEL_LAUNCHER_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ZORVEL_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/launcher.sh.in ${CMAKE_BINARY_DIR}/packaging/launcher.sh @ONLY)
foreach(program zorvel zorvel-fullscreen)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/launcher.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${program})
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/coursegen.sh.in ${CMAKE_BINARY_DIR}/packaging/coursegen.sh @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/coursegen.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zorvel-coursegen)
configure_file(${CMAKE_SOURCE_DIR}/packaging/replay.sh.in ${CMAKE_BINARY_DIR}/packaging/replay.sh @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/replay.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zorvel-replay)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/zorvel.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The desktop entry names the launcher by its absolute path, known only at install time.
install(CODE "
  set(ZORVEL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/zorvel.desktop.in\")
  set(ZORVEL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ZORVEL_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")")

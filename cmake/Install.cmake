# cmake --install: the game as a Linux desktop game. The real programs live in
# libexec/zorvel, the data tree read-only in share/zorvel; bin/zorvel and
# bin/zorvel-fullscreen are launchers that give the player a writable copy of the
# data tree (packaging/launcher.sh.in). bin/zorvel-coursegen starts the course generator
# in the installed data tree (packaging/coursegen.sh.in), bin/zorvel-replay the replay checker
# there (packaging/replay.sh.in). Tests, benchmarks and the build's
# own tools are not installed.
# Installed under /usr (the Debian package: cpack -G DEB), the launchers go to games/ as
# Debian keeps games, and the data files are 0644 as Debian keeps data (root owns them,
# so they stay read-only for the player); any other prefix keeps bin/ and 0444.
include(GNUInstallDirs)

install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(ZORVEL_LAUNCHER_DIR games)
  else()
    set(ZORVEL_LAUNCHER_DIR \"${CMAKE_INSTALL_BINDIR}\")
  endif()")

set(ZORVEL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zorvel)
set(ZORVEL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zorvel)

install(TARGETS zorvel zorvel-fullscreen zorvel-coursegen zorvel-replay RUNTIME DESTINATION ${ZORVEL_PROGRAM_DIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/PELK_Zorvel DESTINATION ${ZORVEL_DATA_DIR}
  FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(CHMOD_RECURSE \"\$ENV{DESTDIR}/usr/${ZORVEL_DATA_DIR}/PELK_Zorvel\"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
      DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()")

# The launcher finds the programs and the data relative to itself, so the prefix can
# still be chosen at install time (cmake --install --prefix); games/ lies as deep as bin/.
file(RELATIVE_PATH ZORVEL_LAUNCHER_TO_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZORVEL_PROGRAM_DIR})
file(RELATIVE_PATH ZORVEL_LAUNCHER_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ZORVEL_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/launcher.sh.in ${CMAKE_BINARY_DIR}/packaging/launcher.sh @ONLY)
foreach(program zorvel zorvel-fullscreen)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/launcher.sh DESTINATION \${ZORVEL_LAUNCHER_DIR} RENAME ${program})
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/coursegen.sh.in ${CMAKE_BINARY_DIR}/packaging/coursegen.sh @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/coursegen.sh DESTINATION \${ZORVEL_LAUNCHER_DIR} RENAME zorvel-coursegen)
configure_file(${CMAKE_SOURCE_DIR}/packaging/replay.sh.in ${CMAKE_BINARY_DIR}/packaging/replay.sh @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/replay.sh DESTINATION \${ZORVEL_LAUNCHER_DIR} RENAME zorvel-replay)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/zorvel.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The desktop entry names the launcher by its absolute path, known only at install time.
install(CODE "
  set(ZORVEL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/zorvel.desktop.in\")
  set(ZORVEL_BINDIR \"\${ZORVEL_LAUNCHER_DIR}\")
  set(ZORVEL_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")")

# What software centres, menus and man read, for any prefix. The home page and the
# AppStream id are where the game is published; the defaults are placeholders to set
# when it is (-DZORVEL_HOMEPAGE=... -DZORVEL_APPSTREAM_ID=...).
set(ZORVEL_HOMEPAGE "https://zorvel.example.org/" CACHE STRING "The game's home page (AppStream, Debian control)")
set(ZORVEL_SCREENSHOTS "${ZORVEL_HOMEPAGE}docs" CACHE STRING "Where docs/screenshot.png and docs/start-screen.png are published")
set(ZORVEL_APPSTREAM_ID "org.example.zorvel" CACHE STRING "The AppStream component id (reverse DNS of the home page)")
set(ZORVEL_MAINTAINER "Zorvel developers <maintainers@users.noreply.c-seed-0dd33bf8.example>" CACHE STRING
    "Who answers for the package")

# The icon theme's sizes: 256 is packaging/zorvel.png, the smaller ones are painted at their size.
foreach(size 48 64 128)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/zorvel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zorvel.png)
endforeach()

set(ZORVEL_REPLAY_PROVIDES "")
if(TARGET zorvel-replay)
  set(ZORVEL_REPLAY_PROVIDES "\n    <binary>zorvel-replay</binary>")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/zorvel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${ZORVEL_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZORVEL_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, section 6, gzipped as Debian keeps them (-n: no name or time inside, so
# the same sources give the same bytes). zorvel-fullscreen's page is zorvel's.
set(ZORVEL_MANUALS zorvel zorvel-coursegen)
set(ZORVEL_REPLAY_SEE_ALSO "")
if(TARGET zorvel-replay)
  list(APPEND ZORVEL_MANUALS zorvel-replay)
  set(ZORVEL_REPLAY_SEE_ALSO ",\n.BR zorvel\\-replay (6)")
endif()
set(ZORVEL_MAN_DIR ${CMAKE_BINARY_DIR}/packaging/man)
set(ZORVEL_MAN_FILES "")
foreach(page ${ZORVEL_MANUALS})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.6.in ${ZORVEL_MAN_DIR}/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${ZORVEL_MAN_DIR}/${page}.6.gz
    COMMAND gzip -9nfk ${page}.6
    DEPENDS ${ZORVEL_MAN_DIR}/${page}.6
    WORKING_DIRECTORY ${ZORVEL_MAN_DIR}
    COMMENT "Compressing the manual page ${page}(6)")
  list(APPEND ZORVEL_MAN_FILES ${ZORVEL_MAN_DIR}/${page}.6.gz)
endforeach()
file(CREATE_LINK zorvel.6.gz ${ZORVEL_MAN_DIR}/zorvel-fullscreen.6.gz SYMBOLIC)
install(FILES ${ZORVEL_MAN_FILES} ${ZORVEL_MAN_DIR}/zorvel-fullscreen.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's own documents: who made it, and what changed (gzipped as the manuals).
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nfk changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
  COMMENT "Compressing the changelog")
add_custom_target(zorvel-documents ALL DEPENDS ${ZORVEL_MAN_FILES} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvel)

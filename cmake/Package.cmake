# The Debian package, made by `cpack -G DEB` in the build folder from what the install
# puts in place (cmake/Install.cmake), under /usr: the launchers in /usr/bin, the
# programs in /usr/libexec/zorvel, the data tree in /usr/share/zorvel, the desktop entry,
# icons, AppStream file, manuals and the package's documents in their usual places.
# The libraries it needs come from the programs themselves (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zorvel developers")
set(CPACK_PACKAGE_CONTACT "${ZORVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "marble racing game with a track editor")
# The long description under the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Roll a marble down a course of ramps, straights and curves, take every ring
against the clock and beat the course's best time, racing the see-through
ghost of your best run. Ten courses of rising difficulty ship with medal
times, a course of the day is made from the date, and a built-in editor
places pieces and rings and generates new courses the autopilot has won.

Graphics settings (bloom, shadows, frame-rate cap) let it run on machines
without a fast graphics card.")
# The desktop entry is written at install time with the launchers' final paths: the
# install must see /usr as its prefix, the staging folder as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Without a graphics card the game draws with Mesa's software renderer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

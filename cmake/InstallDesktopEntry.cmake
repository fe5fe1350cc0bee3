# Runs at install time (from cmake/Install.cmake), when the prefix is final: writes
# the desktop entry with the launchers' absolute paths, so menus start the game even
# when the prefix's bin folder is not on PATH.
if(IS_ABSOLUTE "${ZORVEL_BINDIR}")
  set(bindir "${ZORVEL_BINDIR}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${ZORVEL_BINDIR}")
endif()

# One Exec argument, quoted as the Desktop Entry Specification asks: inside double
# quotes " ` $ and \ take a backslash, the string escapes then double every backslash,
# and a literal % is written %%.
function(zorvel_exec_argument path out)
  if(path MATCHES "[\n\r]")
    message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${path}")
  endif()
  string(REPLACE "\\" "\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

zorvel_exec_argument("${bindir}/zorvel" ZORVEL_DESKTOP_EXEC)
zorvel_exec_argument("${bindir}/zorvel-fullscreen" ZORVEL_DESKTOP_EXEC_FULLSCREEN)
# A folder of its own for each destination, as installs into two prefixes may run at once.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${ZORVEL_DESKTOP_WORK_DIR}/desktop-${destination}/zorvel.desktop")
configure_file("${ZORVEL_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
# file(INSTALL) adds DESTDIR and records the file in install_manifest.txt.
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZORVEL_APPLICATIONS_DIR}" TYPE FILE FILES "${entry}")

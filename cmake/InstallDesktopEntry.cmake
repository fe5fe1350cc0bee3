# Runs at install time (from cmake/Install.cmake), when the prefix is final: writes
# the desktop entry with the launchers' absolute paths, so menus start the game even
# when the prefix's bin folder is not on PATH.
if(IS_ABSOLUTE "${ZORVEL_BINDIR}")
  set(bindir "${ZORVEL_BINDIR}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${ZORVEL_BINDIR}")
endif()

# One Exec argument, quoted the way desktop entries require: inside double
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
# Written straight into the destination: the build folder may not be writable by whoever
# installs. Listed in install_manifest.txt like the files install() copies.
set(entry "${CMAKE_INSTALL_PREFIX}/${ZORVEL_APPLICATIONS_DIR}/zorvel.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${ZORVEL_DESKTOP_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")

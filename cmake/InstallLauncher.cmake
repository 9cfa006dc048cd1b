# Run by `cmake --install`, after Install.cmake has set the CORVEL_ variables: the desktop entry and its start script,
# with the full paths of the programs under the prefix chosen now. Nothing goes into the build folder, which may be
# read-only by the time it is installed from.
set(CORVEL_BINARY "${CMAKE_INSTALL_PREFIX}/${CORVEL_BINDIR}/corvel")
set(CORVEL_SERVER_BINARY "${CMAKE_INSTALL_PREFIX}/${CORVEL_BINDIR}/corvel-server")
set(CORVEL_START "${CMAKE_INSTALL_PREFIX}/${CORVEL_LIBEXECDIR}/corvel/start")
set(CORVEL_WITH_SERVER "${CMAKE_INSTALL_PREFIX}/${CORVEL_LIBEXECDIR}/corvel/with-server")

function(corvel_install_configured source destination)
    set(installed "${CMAKE_INSTALL_PREFIX}/${destination}")
    message(STATUS "Installing: $ENV{DESTDIR}${installed}")
    configure_file("${CORVEL_SOURCE}/dist/${source}" "$ENV{DESTDIR}${installed}" @ONLY FILE_PERMISSIONS ${ARGN})
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${installed}" PARENT_SCOPE)
endfunction()

corvel_install_configured(${CORVEL_APP_ID}.desktop.in "${CORVEL_DATADIR}/applications/${CORVEL_APP_ID}.desktop"
                          OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
corvel_install_configured(corvel-start.in "${CORVEL_LIBEXECDIR}/corvel/start" OWNER_READ OWNER_WRITE OWNER_EXECUTE
                          GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)


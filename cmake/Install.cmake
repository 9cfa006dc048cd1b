# `cmake --install build --prefix P`: the programs in P/bin, their data in P/share/corvel, where an installed game
# finds it beside its executable, and the desktop entry, metadata and icons where a desktop looks for them.
include(GNUInstallDirs)

set(CORVEL_APP_ID com.quorvin.corvel)
set(CORVEL_WEB_ADDRESS "https://corvel.example" CACHE STRING "The game's home page, under which screenshots/ lies")

# The launcher's icons, drawn from the mascot in every size of the hicolor theme; the window takes the largest.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_art "${PROJECT_SOURCE_DIR}/assets/art/mascot.svg")
set(icon_folder "${PROJECT_BINARY_DIR}/icons")
set(icon_files)
foreach(size 16 24 32 48 64 128 256 512)
    # The drop is taller than wide, so it stands centred on a square page.
    math(EXPR drop_width "${size} * 120 / 140")
    math(EXPR margin "(${size} - ${drop_width}) / 2")
    set(icon "${icon_folder}/hicolor/${size}x${size}/apps/${CORVEL_APP_ID}.png")
    add_custom_command(
        OUTPUT "${icon}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${icon_folder}/hicolor/${size}x${size}/apps"
        COMMAND ${RSVG_CONVERT} --keep-aspect-ratio --height ${size} --page-width ${size} --page-height ${size}
                --left ${margin} --output "${icon}" "${icon_art}"
        DEPENDS "${icon_art}"
        VERBATIM)
    list(APPEND icon_files "${icon}")
endforeach()
add_custom_command(
    OUTPUT "${icon_folder}/window.png"
    COMMAND ${CMAKE_COMMAND} -E copy "${icon_folder}/hicolor/256x256/apps/${CORVEL_APP_ID}.png"
            "${icon_folder}/window.png"
    DEPENDS "${icon_folder}/hicolor/256x256/apps/${CORVEL_APP_ID}.png"
    VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_files} "${icon_folder}/window.png")
add_dependencies(corvel icons)

# The entry and metadata as an installation at the configured prefix would have them; ./check validates these.
set(CORVEL_BINARY "${CMAKE_INSTALL_FULL_BINDIR}/corvel")
set(CORVEL_SERVER_BINARY "${CMAKE_INSTALL_FULL_BINDIR}/corvel-server")
# The entry starts the game through a script that adds the allocator's settings (HeapSettings) to the session's, which
# the game would otherwise restart itself for, and pairs it with a server of its own as ./play does.
set(CORVEL_HEAP_TUNABLES "glibc.malloc.hugetlb=1:glibc.malloc.tcache_count=1024")
set(CORVEL_START "${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvel/start")
set(CORVEL_WITH_SERVER "${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvel/with-server")
configure_file(dist/${CORVEL_APP_ID}.desktop.in ${PROJECT_BINARY_DIR}/dist/${CORVEL_APP_ID}.desktop @ONLY)
configure_file(dist/corvel-start.in ${PROJECT_BINARY_DIR}/dist/corvel-start @ONLY)
configure_file(dist/${CORVEL_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/dist/${CORVEL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS corvel corvel-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS tools/with-server DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/corvel)
install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/corvel)
install(DIRECTORY ${PROJECT_BINARY_DIR}/art DESTINATION ${CMAKE_INSTALL_DATADIR}/corvel PATTERN sources.txt EXCLUDE
        PATTERN cache EXCLUDE)
install(FILES ${icon_folder}/window.png DESTINATION ${CMAKE_INSTALL_DATADIR}/corvel/icons)
install(DIRECTORY ${icon_folder}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_BINARY_DIR}/dist/${CORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The entry and the start script name the programs by their full paths, which are known only once the prefix is:
# `--prefix` chooses it when installing, after the build was configured.
install(CODE "
    set(CORVEL_SOURCE \"${PROJECT_SOURCE_DIR}\")
    set(CORVEL_APP_ID ${CORVEL_APP_ID})
    set(CORVEL_HEAP_TUNABLES \"${CORVEL_HEAP_TUNABLES}\")
    set(CORVEL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(CORVEL_LIBEXECDIR \"${CMAKE_INSTALL_LIBEXECDIR}\")
    set(CORVEL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT cmake/InstallLauncher.cmake)
install(SCRIPT cmake/InstallTidy.cmake)
# Last of all, since CMake then lists what it installed in the build folder, which a read-only one goes without.
install(CODE "
    execute_process(COMMAND test -w \"${PROJECT_BINARY_DIR}\" RESULT_VARIABLE unwritable)
    if(unwritable)
        message(STATUS \"The build folder is read-only, so there is no install_manifest.txt\")
        return()
    endif()
")

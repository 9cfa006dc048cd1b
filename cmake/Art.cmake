# Bakes assets/art, the emoji that its lists name and the world's flags into atlases under <build>/art.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BakeLibraries REQUIRED IMPORTED_TARGET librsvg-2.0 cairo harfbuzz)
find_file(CORVEL_EMOJI_FONT NotoColorEmoji.ttf PATHS /usr/share/fonts/truetype/noto REQUIRED)
find_path(CORVEL_FLAG_FOLDER fr.svg PATHS /usr/share/iso-flags-svg/country-4x3 REQUIRED)

file(GLOB bake_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/bake/*.cpp")
add_executable(corvel-bake ${bake_sources})
target_link_libraries(corvel-bake PRIVATE PkgConfig::BakeLibraries)
# A build step, not the program under test: always quick, and the SVG library's caches are no leaks of ours.
target_compile_options(corvel-bake PRIVATE -O2 -fno-sanitize=all)
target_link_options(corvel-bake PRIVATE -fno-sanitize=all)

set(CORVEL_ART_FOLDER "${PROJECT_BINARY_DIR}/art")
file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/assets/art/*.svg" "${PROJECT_SOURCE_DIR}/assets/art/*.json")
# Rewritten only when the set of files changes, so that removing one bakes again too.
file(CONFIGURE OUTPUT "${CORVEL_ART_FOLDER}/sources.txt" CONTENT "${art_sources}")
add_custom_command(
    OUTPUT "${CORVEL_ART_FOLDER}/index.txt"
    COMMAND corvel-bake "${PROJECT_SOURCE_DIR}/assets/art" "${CORVEL_FLAG_FOLDER}" "${CORVEL_EMOJI_FONT}"
            "${CORVEL_ART_FOLDER}"
    DEPENDS corvel-bake ${art_sources} "${CORVEL_ART_FOLDER}/sources.txt"
    COMMENT "Baking art"
    VERBATIM)
add_custom_target(art ALL DEPENDS "${CORVEL_ART_FOLDER}/index.txt")

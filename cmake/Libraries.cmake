# The Debian libraries. Each one's headers stay in the folder that wraps it: tools/check-layers holds the list.

find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

link_libraries(fmt::fmt)

pkg_check_modules(engine REQUIRED IMPORTED_TARGET
    sdl2 x11 glesv2 egl libpng openal freetype2 harfbuzz fontconfig icu-uc icu-i18n libcurl libcrypto libssl zlib libbrotlienc
    libbrotlidec libqrencode)
# The desktop's session services: only the files that wrap them see their headers, and without their compiler flags,
# which would not match the precompiled header.
pkg_check_modules(desktop REQUIRED IMPORTED_TARGET libnotify gio-2.0)
pkg_check_modules(muparser REQUIRED IMPORTED_TARGET muparser)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(corvel_engine_libraries INTERFACE)
target_link_libraries(corvel_engine_libraries INTERFACE PkgConfig::engine box2d polyclipping)

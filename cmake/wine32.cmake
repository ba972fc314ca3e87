# Builds the tests as 32-bit Windows programs with MinGW-w64 and runs them under Wine, in a prefix of the build's own
# and with no display. The compiler is the one whose standard library has threads, which GoogleTest needs.
include(${CMAKE_CURRENT_LIST_DIR}/windows32.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(VXGEO_WINE env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VXGEO_WINE})

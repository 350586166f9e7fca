# Cross-compiling for 64-bit Windows with mingw-w64 (the -posix compilers).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PROBE_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PROBE_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PROBE_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PROBE_TRIPLET}-windres)
set(PROBE_DLLTOOL ${PROBE_TRIPLET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${PROBE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under 64-bit Wine (a win64 prefix of the build tree).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)

# What both mingw-w64 toolchain files share; each sets
# CMAKE_SYSTEM_PROCESSOR and PROBE_TRIPLET first. The -posix compilers are
# the ones with std::thread and std::mutex (GoogleTest needs them).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${PROBE_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PROBE_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PROBE_TRIPLET}-windres)
set(PROBE_DLLTOOL ${PROBE_TRIPLET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${PROBE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine; scripts/wine-run.sh picks the build tree's
# prefix and, from its wine-arch file, 32- or 64-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)

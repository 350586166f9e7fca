# Sourced by the scripts that run Windows programs: the environment Wine
# needs for PROBE573 (ANSI code page 936, quiet, no Mono/Gecko prompts).
export LC_ALL=zh_CN.UTF-8
export LANG=zh_CN.UTF-8
# win32 for the 32-bit build, win64 for the 64-bit one (its build tree's
# wine-arch file says which).
export WINEARCH=${PROBE_WINEARCH:-win32}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

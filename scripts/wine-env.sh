# Sourced by the scripts that run Windows programs: the environment Wine
# needs for PROBE573 (quiet, no Mono/Gecko prompts) and the locale, which
# gives Wine its ANSI code page: zh_CN (936) unless the prefix's name ends
# in another, as the tests' <kind>-en_US (1252) and <kind>-ja_JP (932) do.
# Set WINEPREFIX first.
case "${WINEPREFIX:-}" in
  *-[a-z][a-z]_[A-Z][A-Z]) probe_locale=${WINEPREFIX##*-}.UTF-8 ;;
  *) probe_locale=zh_CN.UTF-8 ;;
esac
export LC_ALL=$probe_locale
export LANG=$probe_locale
# win32 for the 32-bit build, win64 for the 64-bit one (its build tree's
# wine-arch file says which).
export WINEARCH=${PROBE_WINEARCH:-win32}
export WINEDEBUG=${WINEDEBUG:--all}
# How the 64-bit build's programs are started. Debian's wine command picks
# the 32-bit loader whenever it is installed, which hands a 64-bit program
# on through start.exe (a second process, and a start that fails is told
# as "ShellExecuteEx failed"); its 64-bit loader starts them itself. That
# loader is linked at 0x7d000000 and Debian's Wine has no preloader to keep
# the addresses Windows programs need free: the kernel puts the heap (brk)
# anywhere in the gigabyte after the loader, and a start whose heap lies
# on 0x7ffe0000, where the shared user data page must go, never comes up
# ("failed to map the shared user data: c0000018"): one or two of the test
# suite's 64-bit programs a run. Without address space randomisation
# (setarch -R, inherited by every process the program starts) the heap
# follows the loader at once.
# The 32-bit loader's heap is randomised within 32 MB only, far below.
if [ "$WINEARCH" = win64 ]; then
  wine() { setarch x86_64 -R /usr/lib/wine/wine64 "$@"; }
  wineboot() { wine wineboot.exe "$@"; }
  winepath() { wine winepath.exe "$@"; }
fi
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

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
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

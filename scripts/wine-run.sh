#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator CTest uses for the test
# programs. The prefix is the build tree's headless one (<build>/wine/null)
# unless WINEPREFIX names another (the picture tests use <build>/wine/desktop,
# the 150 % ones <build>/wine/scaled, the tests in other locales
# <build>/wine/null-en_US and null-ja_JP: see wine-env.sh).
here=$(cd "$(dirname "$0")" && pwd)
build=$(dirname "$(cd "$(dirname "$1")" && pwd)")
[ -f "$build/wine-arch" ] && export PROBE_WINEARCH=$(cat "$build/wine-arch")
[ -n "${WINEPREFIX:-}" ] || export WINEPREFIX=$build/wine/null
. "$here/wine-env.sh"
kind=$(basename "$WINEPREFIX")
kind=${kind%%-*}
[ "$kind" = desktop ] || [ "$kind" = scaled ] || kind=null
[ -f "$WINEPREFIX/.probe573-$kind" ] || "$here/wine-prefix.sh" "$WINEPREFIX" "$kind"
exec wine "$@"

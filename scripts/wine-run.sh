#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator CTest uses for the test
# programs. The prefix is the build tree's headless one (<build>/wine/null)
# unless WINEPREFIX names another (the picture tests use <build>/wine/desktop).
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  bindir=$(cd "$(dirname "$1")" && pwd)
  export WINEPREFIX=$(dirname "$bindir")/wine/null
fi
kind=$(basename "$WINEPREFIX")
[ "$kind" = desktop ] || kind=null
[ -f "$WINEPREFIX/.probe573-$kind" ] || "$here/wine-prefix.sh" "$WINEPREFIX" "$kind"
exec wine "$@"

#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator CTest uses for the test
# programs. The prefix is the build tree's headless one unless WINEPREFIX
# is set (the screenshot tests set the desktop prefix).
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  bindir=$(cd "$(dirname "$1")" && pwd)
  export WINEPREFIX=$(dirname "$bindir")/wine/null
fi
[ -f "$WINEPREFIX/.probe573-null" ] || [ -f "$WINEPREFIX/.probe573-desktop" ] ||
  "$here/wine-prefix.sh" "$WINEPREFIX" null
exec wine "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts PROBE573 on the simulated
# evaluation board. Without a display it runs under a private X server,
# saves a screenshot of the screen to build/i686/screenshots/run.png and ends.
# The board's EEPROM and flash persist in build/i686/demo-board/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/i686

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

. "$root/scripts/wine-env.sh"
export WINEPREFIX=$build/wine/desktop
"$root/scripts/wine-prefix.sh" "$WINEPREFIX" desktop

# The demo folder's board (demo/QZ573SIM.INI): chips 0 and 1, each EEPROM
# with its chip's identity as shipped, the real parts' timing, and the
# memories kept across runs in the state folder beside the board file
# (deleting it gives the board back as shipped).
board=$build/demo-board
mkdir -p "$board"
cp "$root/demo/QZ573SIM.INI" "$board/board.ini"
export QZ573SIM_BOARD=$(winepath -w "$board/board.ini" 2>/dev/null)

headless=
[ -n "${DISPLAY:-}" ] || headless=1
. "$root/scripts/xvfb.sh"

if [ -z "$headless" ]; then
  echo "run: starting PROBE573 (board file $board/board.ini)"
  cd "$build/bin" && exec wine PROBE573.EXE
fi

cd "$build/bin"
wine PROBE573.EXE >/dev/null 2>&1 </dev/null &
sleep 8
mkdir -p "$build/screenshots"
import -display "$DISPLAY" -window root "$build/screenshots/run.png"
echo "run: PROBE573 started without a display; screenshot: $build/screenshots/run.png"
wineserver -k >/dev/null 2>&1 || true
kill "$PROBE_XVFB_PID" 2>/dev/null || true

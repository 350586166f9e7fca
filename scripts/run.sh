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

board=$build/demo-board
mkdir -p "$board/state"
cat >"$board/board.ini" <<INI
; The simulated evaluation board for the run command: chips 0 and 1, the
; memories kept across runs in the state folder beside this file, and the
; real parts' timing, so that each command takes what it takes on the board.
[board]
chips = 0, 1
timing = datasheet
state_dir = $(winepath -w "$board/state" 2>/dev/null)
INI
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

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test of PROBE573 under
# Wine: unit, simulator, UI and end-to-end tests (CTest). Exits non-zero
# when any test fails. Leaves no Wine process or X server running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PROBE_BUILD_DIR:-$root/build/i686}
export PROBE_BUILD_DIR=$build

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

. "$root/scripts/wine-env.sh"
"$root/scripts/wine-prefix.sh" "$build/wine/null" null
"$root/scripts/wine-prefix.sh" "$build/wine/desktop" desktop
. "$root/scripts/xvfb.sh"

cleanup() {
  for kind in null desktop; do WINEPREFIX=$build/wine/$kind wineserver -k >/dev/null 2>&1 || true; done
  [ -z "$PROBE_XVFB_PID" ] || kill "$PROBE_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# One wineserver per prefix for the whole run, started with its output away
# from ours (whoever reads this command's output would wait on it), and
# warmed up so the first test does not pay for Wine's start.
for kind in null desktop; do
  WINEPREFIX=$build/wine/$kind wineserver -p >/dev/null 2>&1 </dev/null
  WINEPREFIX=$build/wine/$kind wine cmd /c exit >/dev/null 2>&1 </dev/null || true
done

rm -rf "$build/test-work" "$build/screenshots"
cd "$build"
ctest -j"${PROBE_TEST_JOBS:-8}" --output-on-failure --timeout 300 "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test of PROBE573 under
# Wine - unit, simulator, UI and end-to-end tests (CTest) - for the 32-bit
# build and then the 64-bit one (PROBE_PRESETS="i686" for one only), with
# the static analysis of the sources (scripts/analyze.sh). The tests make
# each build's release archive (build/<preset>/release/*.zip) and check it.
# Extra arguments go to ctest (e.g. -R flash). Exits non-zero when any test
# fails. Leaves no Wine process or X server running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
presets=${PROBE_PRESETS:-i686 x86_64}

"$root/scripts/setup.sh"
PROBE_XVFB_SCREEN=1920x1200x24 . "$root/scripts/xvfb.sh"

. "$root/scripts/wine-servers.sh"

status=0
for preset in $presets; do
  build=$root/build/$preset
  echo "== $preset: build"
  "$root/scripts/build.sh" "$preset"
  # Each prefix's wineserver and desktop for the whole run, their output
  # away from ours (scripts/wine-servers.sh); the -en_US and -ja_JP ones run
  # the tests that read texts on systems of code pages 1252 and 932.
  start_wine_servers "$build" $test_prefixes
  if [ "$preset" = i686 ]; then
    echo "== $preset: static analysis"
    "$root/scripts/analyze.sh" "$build" || status=1
  fi
  rm -rf "$build/test-work" "$build/screenshots" "$build/wine-logs"
  echo "== $preset: tests"
  (cd "$build" && ctest -j"${PROBE_TEST_JOBS:-8}" --output-on-failure --timeout 300 "$@") || status=1
  report_starts "$build"
  stop_wine_servers
done
exit $status

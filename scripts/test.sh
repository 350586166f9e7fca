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
prefixes="null desktop scaled null-en_US null-ja_JP desktop-en_US"

"$root/scripts/setup.sh"
PROBE_XVFB_SCREEN=1920x1200x24 . "$root/scripts/xvfb.sh"

servers=()
cleanup() {
  for prefix in "${servers[@]}"; do WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; done
  [ -z "$PROBE_XVFB_PID" ] || kill "$PROBE_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

status=0
for preset in $presets; do
  build=$root/build/$preset
  echo "== $preset: build"
  "$root/scripts/build.sh" "$preset"
  export PROBE_WINEARCH=$(cat "$build/wine-arch")
  # One wineserver per prefix for the whole run, started with its output
  # away from ours (whoever reads this command's output would wait on it),
  # and warmed up so the first test does not pay for Wine's start; each in
  # its prefix's locale (the -en_US and -ja_JP ones run the tests that read
  # texts on systems of code pages 1252 and 932).
  for name in $prefixes; do
    prefix=$build/wine/$name
    (export WINEPREFIX=$prefix
     . "$root/scripts/wine-env.sh"
     "$root/scripts/wine-prefix.sh" "$prefix" "${name%%-*}"
     wineserver -p >/dev/null 2>&1 </dev/null
     wine cmd /c exit >/dev/null 2>&1 </dev/null || true)
    servers+=("$prefix")
  done
  if [ "$preset" = i686 ]; then
    echo "== $preset: static analysis"
    "$root/scripts/analyze.sh" "$build" || status=1
  fi
  rm -rf "$build/test-work" "$build/screenshots"
  echo "== $preset: tests"
  (cd "$build" && ctest -j"${PROBE_TEST_JOBS:-8}" --output-on-failure --timeout 300 "$@") || status=1
  for name in $prefixes; do
    WINEPREFIX=$build/wine/$name wineserver -k >/dev/null 2>&1 || true
  done
done
exit $status

#!/usr/bin/env bash
# Configures and builds PROBE573, the simulated board and the tests into
# build/i686 (or $PROBE_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PROBE_BUILD_DIR:-$root/build/i686}
cmake -S "$root" -B "$build" --preset i686 >/dev/null
cmake --build "$build" -j"$(nproc)"

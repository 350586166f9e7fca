#!/usr/bin/env bash
# Configures and builds PROBE573, the simulated board and the tests:
#   scripts/build.sh [i686|x86_64]   (default i686) into build/<preset>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-i686}
build=$root/build/$preset
cmake -S "$root" -B "$build" --preset "$preset" >/dev/null
cmake --build "$build" -j"$(nproc)"

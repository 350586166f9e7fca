#!/usr/bin/env bash
# Counts the 64-bit programs that Wine fails to start:
#   scripts/wine-start-check.sh STARTS [random]
# starts build/x86_64/bin/print_argv.exe STARTS times, twelve at a time, in
# a prefix of its own, as the test scripts start programs (Wine's 64-bit
# loader without address space randomisation: scripts/wine-env.sh), or with
# `random` as the loader is started by default, the kernel randomising
# where its heap begins. Prints how many starts failed and what Wine said.
# Not part of CI: a check of the Wine on a machine (the 64-bit build first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=${1:?usage: scripts/wine-start-check.sh STARTS [random]}
build=$root/build/x86_64
export PROBE_WINEARCH=win64 WINEPREFIX=$build/wine/start-check
. "$root/scripts/wine-env.sh"
"$root/scripts/wine-prefix.sh" "$WINEPREFIX" null
if [ "${2:-}" = random ]; then
  wine() { /usr/lib/wine/wine64 "$@"; }
fi
wineserver -p >/dev/null 2>&1 </dev/null
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null || true

failed=$(mktemp -d)
loops=12
for ((loop = 0; loop < loops; loop++)); do
  (for ((i = loop; i < starts; i += loops)); do
     # print_argv prints each argument in brackets and exits with their number.
     out=$(WINEDEBUG=err+all wine "$build/bin/print_argv.exe" started 2>&1) && code=0 || code=$?
     out=${out//$'\r'/}
     [ "$code" = 1 ] && [ "$out" = "[started]" ] || printf '%s\n' "$out" >"$failed/$i"
   done) &
done
wait
count=$(find "$failed" -type f | wc -l)
echo "wine-start-check: $starts starts, $count failed (${2:-as the tests start programs})"
[ "$count" = 0 ] || cat "$failed"/* | sort | uniq -c | sort -rn | head -n 5
rm -rf "$failed"
[ "$count" = 0 ]

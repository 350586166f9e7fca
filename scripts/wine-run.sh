#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator CTest uses for the test
# programs. The prefix is the build tree's headless one (<build>/wine/null)
# unless WINEPREFIX names another (the picture tests use <build>/wine/desktop,
# the 150 % ones <build>/wine/scaled, the tests in other locales
# <build>/wine/null-en_US and null-ja_JP: see wine-env.sh).
#
# Wine's own error channel and its process starts (PROBE_WINEDEBUG, by
# default err+all,+process) go to a log of this run, away from the
# program's output: the program's standard error and that of every process
# it starts go there too, as Wine writes to the standard error it was
# given. The log is deleted when the program exits 0; otherwise its last
# lines follow the program's output and the whole of it is kept in
# <build>/wine-logs/ (a test that failed, or a start that did).
# Each line of <build>/wine-logs/starts is one run: its name, the programs
# started (itself and those it started), the starts that failed, its exit code.
here=$(cd "$(dirname "$0")" && pwd)
build=$(dirname "$(cd "$(dirname "$1")" && pwd)")
[ -f "$build/wine-arch" ] && export PROBE_WINEARCH=$(cat "$build/wine-arch")
[ -n "${WINEPREFIX:-}" ] || export WINEPREFIX=$build/wine/null
. "$here/wine-env.sh"
kind=$(basename "$WINEPREFIX")
kind=${kind%%-*}
[ "$kind" = desktop ] || [ "$kind" = scaled ] || kind=null
[ -f "$WINEPREFIX/.probe573-$kind" ] || "$here/wine-prefix.sh" "$WINEPREFIX" "$kind"

logs=$build/wine-logs
mkdir -p "$logs"
name=$(basename "$1" .exe)
for argument in "$@"; do
  case $argument in --gtest_filter=*) name=$name.${argument#--gtest_filter=} ;; esac
done
name=$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '_')
log=$(mktemp "$logs/$name.XXXXXX")
export PROBE_WINE_LOG=$log  # the harness quotes it when a program it starts does not come up
status=0
WINEDEBUG=${PROBE_WINEDEBUG:-err+all,+process} wine "$@" 2>"$log" || status=$?
# Short lines, each appended whole by one write.
tried=$(grep -c ':trace:process:CreateProcessInternalW app ' "$log" || true)
came=$(grep -c ':trace:process:CreateProcessInternalW started process ' "$log" || true)
echo "$name $((came + 1)) $((tried - came)) $status" >>"$logs/starts"
if [ $status = 0 ]; then
  rm -f "$log"
else
  echo "wine-run: $1 exited with $status; the last lines of Wine's log ($log.txt):"
  tail -n 40 "$log" | cut -c1-400
  mv "$log" "$log.txt"
fi
exit $status

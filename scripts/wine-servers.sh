# Sourced by the scripts that run tests through CTest (test.sh, repeat.sh,
# readme-screenshots.sh), after xvfb.sh:
#   start_wine_servers BUILD NAME...   the prefixes <build>/wine/NAME
#   stop_wine_servers                  ends them all again
#   report_starts BUILD                the programs started, and those that failed to
# When the script exits, the servers still running and the private X server
# (xvfb.sh's, if it started one) are ended.
# For each prefix (made if missing, in its locale: see wine-env.sh) one
# wineserver for the whole run, warmed up so that the first test does not
# pay for Wine's start, and in the headless prefixes the desktop held up by
# desktop_holder.exe (tests/desktop_holder.cpp). All of them get their output away from ours:
# a Wine process started by a test program keeps that program's standard
# error open (the wineserver, the desktop's explorer.exe), and CTest, which
# reads a test's output until it closes, would wait for it past the test's
# end, till its time-out.
probe_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Every prefix the tests run in (tests/CMakeLists.txt).
test_prefixes="null desktop scaled null-en_US null-ja_JP null-de_DE desktop-en_US desktop-ja_JP"
wine_servers=()

start_wine_servers() {
  local build=$1 name prefix
  shift
  export PROBE_WINEARCH=$(cat "$build/wine-arch")
  for name in "$@"; do
    prefix=$build/wine/$name
    wine_servers+=("$prefix")
    (export WINEPREFIX=$prefix
     . "$probe_scripts/wine-env.sh"
     "$probe_scripts/wine-prefix.sh" "$prefix" "${name%%-*}"
     wineserver -p >/dev/null 2>&1 </dev/null
     wine cmd /c exit >/dev/null 2>&1 </dev/null || true
     # Only the headless prefixes run tests side by side, whose desktop
     # one test program could start and the others keep busy; in a virtual
     # desktop's prefix one test runs at a time (its pictures and real keys
     # need the screen), and a program of its own there would stand
     # between the test's windows and the keys.
     case $name in null*) ;; *) exit 0 ;; esac
     ready=$prefix/.desktop-holder
     rm -f "$ready"
     wine "$build/bin/desktop_holder.exe" >"$ready" 2>/dev/null </dev/null &
     for ((i = 0; i < 600; i++)); do
       grep -q ready "$ready" 2>/dev/null && exit 0
       sleep 0.1
     done
     echo "wine-servers: the desktop of $prefix did not come up" >&2)
  done
}

# How many programs the test programs' runs started under Wine (they and
# those they started: scripts/wine-run.sh counts them in
# <build>/wine-logs/starts) and how many failed to start; each test that
# saw a start fail is named.
report_starts() {
  local starts=$1/wine-logs/starts
  [ -f "$starts" ] || return 0
  awk '{ started += $2; failed += $3 }
       $3 > 0 { named = named sprintf("\n   %s: %d", $1, $3) }
       END { printf "== %d programs started under Wine, %d failed to start%s\n", started, failed, named }' "$starts"
}

stop_wine_servers() {
  local prefix
  for prefix in "${wine_servers[@]}"; do WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; done
  wine_servers=()
}

stop_test_servers() {
  stop_wine_servers
  [ -z "${PROBE_XVFB_PID:-}" ] || kill "$PROBE_XVFB_PID" 2>/dev/null || true
}
trap stop_test_servers EXIT

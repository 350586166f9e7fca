#!/usr/bin/env bash
# Runs the tests that work with threads, processes and waits N times in a
# row, to find the races a single run lets through:
#   scripts/repeat.sh N [REGEX]
# REGEX (a ctest -R expression) picks other tests; by default the waiting
# commands, the interrupt test and count, the shared board, the exits with
# windows up, the EEPROM writes' waits, the coarse sleeps and the wait
# cursor. Builds PROBE_PRESET (default i686) first; PROBE_TEST_JOBS tests
# at a time (default 8). Every failure is reported with its round and its
# output (a soak's seed among it), and the test's folder (board file and
# simulator trace) is kept in build/<preset>/repeat/round<K>/. Exits
# non-zero when any run failed. Not part of CI: a habit before a change
# to those parts is committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:?usage: scripts/repeat.sh N [REGEX]}
regex=${2:-'^(ui_waiting_commands_test|ui_interrupt_test|ui_exit_with_dialogs_test|ui_wait_cursor_test|cli_interrupt_count_test|cli_interrupt_turns_test|cli_one_board_test|cli_eeprom_writes_test|cli_coarse_sleep_test|sim_shared_board_test|sim_interrupt_test)[.-]'}
preset=${PROBE_PRESET:-i686}
build=$root/build/$preset
kept=$build/repeat

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$preset" >/dev/null
PROBE_XVFB_SCREEN=1920x1200x24 . "$root/scripts/xvfb.sh"
. "$root/scripts/wine-servers.sh"
start_wine_servers "$build" $test_prefixes

# The folder a test works in (tests/harness/test_board.cpp's TestDir): its
# program, with the code page for the other locales, then Suite.Test.
test_folder() {
  local name=$1 program test
  program=${name%%.*}
  test=${name#*.}
  case $program in
    *-en_US) program=${program%-en_US}-cp1252 ;;
    *-ja_JP) program=${program%-ja_JP}-cp932 ;;
  esac
  echo "$build/test-work/$program/${test//\//_}"
}

rm -rf "$kept"
mkdir -p "$kept"
tests=$( (cd "$build" && ctest -N -R "$regex") | sed -n 's/^Total Tests: //p')
echo "repeat: $rounds rounds of the $tests tests matching $regex ($preset)"
failures=()
for ((round = 1; round <= rounds; round++)); do
  log=$kept/round$round.log
  rm -rf "$build/test-work" "$build/wine-logs"
  status=0
  (cd "$build" && ctest -j"${PROBE_TEST_JOBS:-8}" --output-on-failure --timeout 300 -R "$regex") >"$log" 2>&1 ||
    status=$?
  echo "repeat: round $round: $(report_starts "$build" | sed 's/^== //')"
  failed=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (\([A-Za-z ]*\))$/\1 \2/p' "$log")
  if [ $status = 0 ] && [ -z "$failed" ]; then
    echo "repeat: round $round: all passed"
    rm -f "$log"
    continue
  fi
  [ -n "$failed" ] || failed="(ctest itself, exit $status) -"
  while read -r name why; do
    failures+=("round $round: $name ($why)")
    echo "repeat: round $round: $name ($why)"
    # The test's output, as CTest showed it, and its folder kept.
    awk -v name="$name" '
      index($0, " Test ") && index($0, name " ") { show = 1; print; next }
      show && /^ *(Start +[0-9]+:|[0-9]+\/[0-9]+ Test |[0-9]+% tests passed)/ { show = 0 }
      show' "$log" | sed 's/^/    /'
    folder=$(test_folder "$name")
    if [ -d "$folder" ]; then
      copy=$kept/round$round/${folder#"$build/test-work/"}
      mkdir -p "$(dirname "$copy")"
      cp -r "$folder" "$copy"
      if [ -f "$copy/trace.txt" ]; then
        echo "    the trace's last lines ($copy/trace.txt):"
        tail -n 20 "$copy/trace.txt" | sed 's/^/      /'
      else
        echo "    kept: $copy"
      fi
    fi
  done <<<"$failed"
done

echo "repeat: $rounds rounds of $tests tests: ${#failures[@]} failed"
for failure in "${failures[@]}"; do echo "  $failure"; done
[ ${#failures[@]} = 0 ]

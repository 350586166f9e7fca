#!/usr/bin/env bash
# A long soak of PROBE573 and its reliability figures in docs/reliability.md:
#   scripts/soak.sh [ACTIONS] [SEED]     (default 20000 actions from seed 1)
# Installs what is missing, builds build/i686 and runs soak_driver.exe in the
# headless prefix: the shipped PROBE573.EXE worked by seeded random actions
# against the model of the board and the program, checked after each one.
# The actions are split into runs of about 1,000 (seeds SEED, SEED+1, ...),
# PROBE_SOAK_JOBS of them at a time (default 4), each run with its own
# board, state folder and files. Then it runs the fault sweep and the
# bad-input tests and writes their figures beside the soak's. Exits non-zero
# when any run found a crash, a hang or a mismatch (each is printed with
# its seed, its action number and the actions before it, to replay it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
actions=${1:-20000}
seed=${2:-1}
jobs=${PROBE_SOAK_JOBS:-4}
command="scripts/soak.sh${1:+ $1}${2:+ $2}"
build=$root/build/i686
doc=$root/docs/reliability.md

"$root/scripts/setup.sh"
"$root/scripts/build.sh" i686 >/dev/null

. "$root/scripts/headless-wine.sh" "$build"

work=$build/soak-work
rm -rf "$work"
mkdir -p "$work"
runs=$(( (actions + 999) / 1000 ))
per=$(( (actions + runs - 1) / runs ))
[ "$jobs" -le "$runs" ] || jobs=$runs
echo "soak: $((runs * per)) actions in $runs runs of $per (seeds $seed to $((seed + runs - 1))), $jobs at a time"
start=$(date +%s)
pids=()
for ((j = 0; j < jobs; j++)); do
  seeds=()
  for ((r = j; r < runs; r += jobs)); do seeds+=($((seed + r))); done
  mkdir -p "$work/job$j"
  (cd "$build/bin" && wine soak_driver.exe "$(winepath -w "$work/job$j" 2>/dev/null)" "$per" "${seeds[@]}" \
     >"$work/job$j.tsv" 2>"$work/job$j.log" </dev/null) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
seconds=$(( $(date +%s) - start ))
grep -h '^soak: \(crash\|hang\|mismatch\)' -A 3 "$work"/job*.log >&2 || true

# The fault sweep and the bad inputs, run now; their cases counted from their tables.
sweep_src=$root/tests/ui/fault_sweep_test.cpp
bad_src=$root/tests/ui/bad_input_test.cpp
sweep_cases=$(awk '/^const FaultCase kCases\[\]/,/^};/' "$sweep_src" | grep -c '^    {"QZ57')
sweep_functions=$(awk '/^const FaultCase kCases\[\]/,/^};/' "$sweep_src" | grep -o '^    {"QZ57[0-9A-Za-z]*' | sort -u | wc -l)
sweep_commands=$(awk '/^const FaultCase kCases\[\]/,/^};/' "$sweep_src" | grep -o '^    {"[^"]*", [0-9]*, "[^"]*", k[A-Za-z]*' | sed 's/.* //' | sort -u | wc -l)
pasted_cases=$(awk '/^const PastedCase kPasted\[\]/,/^};/' "$bad_src" | grep -c '^    {"')
identity_fields=$(awk '/^    const Pasted fields\[\]/,/^    };/' "$bad_src" | grep -c '{IDC_ID_')
path_cases=$(grep -c '^TEST_F(BadPath,' "$bad_src")
tests=$( (cd "$build" && ctest -R 'ui_fault_sweep_test|ui_bad_input_test' -j4 --timeout 300 2>&1) | grep 'tests passed' || true)

sum() { awk -F'\t' -v key="$1" '$1 == key { s += $2 } END { print s + 0 }' "$work"/job*.tsv; }
total=$(sum actions)
sessions=$(sum sessions)
crashes=$(sum crashes)
hangs=$(sum hangs)
mismatches=$(sum mismatches)
[ "$total" -ge "$((runs * per))" ] || status=1
outcomes=$(awk -F'\t' '$1 == "outcome" { if (!($3 in n)) order[++k] = $3; n[$3] += $2; note[$3] = $4 }
  END { for (i = 1; i <= k; i++) { t = order[i]; printf "%s\t%d\t%s\n", t, n[t], note[t] } }' "$work"/job*.tsv)
seen=$(printf '%s\n' "$outcomes" | awk -F'\t' '$2 > 0' | wc -l)
reachable_unseen=$(printf '%s\n' "$outcomes" | awk -F'\t' '$2 == 0 && $3 == ""' | wc -l)
all=$(printf '%s\n' "$outcomes" | wc -l)

{
  echo "# Reliability"
  echo
  echo "- Command: \`$command\`"
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- Machine: $(nproc) cores; Wine: $(wine --version 2>/dev/null), the headless prefix (null display driver)"
  echo "- Runs: $runs of $per actions, seeds $seed to $((seed + runs - 1)), $jobs at a time"
  echo
  echo "The soak works the shipped \`PROBE573.EXE\` as a user does, on a board of"
  echo "two chips that differ (chip 0 with everything fitted and wired; chip 1"
  echo "without a flash and with INT# not wired) whose memories persist in a"
  echo "state folder, and checks after every action, against a model of the"
  echo "board and the program, that the process lives and answers within 10 s,"
  echo "that every box shown is one the program can show at that point (text,"
  echo "caption, kind, owner), that the library calls on each thread are the ones"
  echo "the model makes (so the model knows which call a fault hits), that the"
  echo "state files and a dumped file hold what the model holds, and what the"
  echo "windows, fields, buttons and the interrupt count show. Each run restarts"
  echo "the program every 20 to 200 actions with faults drawn anew into the board"
  echo "file; now and then a start is beside a library that lacks functions (its"
  echo "one box and the end with 129 are the action) or under a name for which"
  echo "Wine disables COMDLG32 (each file dialog then gives the flash window's"
  echo "box). Now and then Close or Exit is pressed in the main window while a"
  echo "command of the flash or identity window waits in its file dialog or its"
  echo "last box; the command, answered after Close, must then do nothing more."
  echo "See [tests/soak](../tests/soak) for the actions. A failure prints its"
  echo "seed, its action number and the actions before it:"
  echo "\`soak_driver.exe FOLDER ACTIONS SEED\` replays it exactly."
  echo
  echo "| Figure | Value |"
  echo "|---|---|"
  echo "| Actions | $total |"
  echo "| Program sessions (starts) | $sessions |"
  echo "| Wall time | $((seconds / 60)) min $((seconds % 60)) s ($(awk -v a="$total" -v s="$seconds" 'BEGIN { printf "%.1f", s ? a / s : 0 }') actions/s) |"
  echo "| Crashes | $crashes |"
  echo "| Hangs | $hangs |"
  echo "| Mismatches | $mismatches |"
  echo "| Outcome texts seen | $seen of $all |"
  echo
  echo "## How often each outcome text was seen"
  echo
  echo "Every message box text of the program, with the composed ones by their"
  echo "fixed beginning. A text no user can meet says why."
  echo
  echo "| Text | Seen | Why it cannot be reached |"
  echo "|---|---|---|"
  printf '%s\n' "$outcomes" | awk -F'\t' '{ printf "| %s | %d | %s |\n", $1, $2, $3 }'
  if [ "$reachable_unseen" -gt 0 ]; then
    echo
    echo "$reachable_unseen reachable text(s) were not seen in this run."
  fi
  echo
  echo "## Beside it: the fault sweep and the bad inputs"
  echo
  echo "| Test | Figure |"
  echo "|---|---|"
  echo "| Fault sweep (\`tests/ui/fault_sweep_test.cpp\`) | $sweep_cases call sites failed, of $sweep_functions library functions, in $sweep_commands commands (loops at their first, middle and last call) |"
  echo "| Bad inputs (\`tests/ui/bad_input_test.cpp\`) | $pasted_cases pasted texts in the main window's hex fields, $identity_fields in the identity fields, $path_cases unusable flash paths |"
  echo "| Both, run now | ${tests:-not run} |"
} >"$doc"
cat "$doc"
[ "$crashes$hangs$mismatches" = 000 ] || status=1
exit $status

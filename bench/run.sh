#!/usr/bin/env bash
# Benchmarks PROBE573 on this machine, under this Wine, against baselines
# measured in the same run, and writes the table into docs/performance.md:
#   bench/run.sh [RUNS]    (RUNS alternating runs per measure, default 25)
# Installs what is missing, builds build/i686, runs bench_driver.exe in the
# headless prefix build/i686/wine/null and prints the table. Not a test:
# nothing here passes or fails on a time. Exits non-zero when a run went
# wrong (a command failed or left the wrong contents).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-25}
command="bench/run.sh${1:+ $1}"
build=$root/build/i686
doc=$root/docs/performance.md

"$root/scripts/setup.sh"
"$root/scripts/build.sh" i686 >/dev/null

. "$root/scripts/headless-wine.sh" "$build"

work=$build/bench-work
rm -rf "$work"
mkdir -p "$work"
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "bench: $runs runs per measure (load average $load)"
if ! (cd "$build/bin" && wine bench_driver.exe "$(winepath -w "$work" 2>/dev/null)" "$runs") \
      >"$work/results.tsv" 2>"$work/driver.log" </dev/null; then
  grep -v '^wine: ' "$work/driver.log" >&2 || true
  echo "bench: the driver failed; nothing written" >&2
  exit 1
fi

# results.tsv: MEASURE, PROBE573, BASELINE, UNIT, RUNS [, FLOOR] (medians).
table=$(awk -F'\t' '
  function row(label, goal, limit,   ratio, met) {
    ratio = $2 / $3
    met = limit ? (ratio <= limit ? "yes" : "no") : "-"
    printf "| %s | %.2f %s | %.2f %s | %.2f× | %s | %s |\n", label, $2, $4, $3, $4, ratio, goal, met
  }
  BEGIN {
    print "| Measure | PROBE573 | Baseline | Ratio | Goal | Met |"
    print "|---|---|---|---|---|---|"
  }
  $1 == "start"    { row("Start: process start to main window visible (baseline BAREDLG.EXE)", "≤ 1.10×", 1.10) }
  $1 == "dump"     { row("Flash dump: save dialog OK to \"读FLASH成功\" (baseline: library alone)", "≤ 1.05×", 1.05) }
  $1 == "program"  { row("Program + verify 64 KiB: 写FLASH to \"写FLASH完成\" (baseline: library alone)", "≤ 1.05×", 1.05) }
  $1 == "erase"    { row("Erase: 擦除FLASH to \"擦除FLASH成功\" (baseline: library alone)", "≤ 1.05×", 1.05) }
  $1 == "identity" { row("Identity dialog: 在线烧写 to the dialog shown, 32 reads (baseline: library alone)", "≤ 1.05×", 1.05) }
  $1 == "memory"   { row("Peak memory at start (baseline BAREDLG.EXE)", "-", 0) }
  $1 == "memory_session" { row("Peak memory after all the commands (baseline BAREDLG.EXE at start)", "-", 0) }
' "$work/results.tsv")

floor=$(awk -F'\t' '
  BEGIN {
    print "| Command | PROBE573 | Library alone | BAREDLG box or dialog | Ratio to library + BAREDLG |"
    print "|---|---|---|---|---|"
  }
  NF >= 6 {
    names["dump"] = "Flash dump"; names["program"] = "Program + verify 64 KiB"
    names["erase"] = "Erase"; names["identity"] = "Identity dialog opening"
    printf "| %s | %.2f %s | %.2f %s | %.2f %s | %.2f× |\n", names[$1], $2, $4, $3, $4, $6, $4, $2 / ($3 + $6)
  }
' "$work/results.tsv")

cores=$(nproc)
wine_version=$(wine --version 2>/dev/null || echo unknown)
date=$(date -u '+%Y-%m-%d %H:%M UTC')

cat >"$doc" <<EOF
# Performance

- Command: \`$command\`
- Date: $date
- Machine: $cores cores, load average $load when the run began
- Wine: $wine_version, the headless prefix (null display driver)
- Figures: medians of $runs runs per measure, all in this one run, the
  program and its baseline taking turns

The machines are shared and noisy, so only the ratios are results, and
they hold for this machine and this Wine. Running the command again
measures anew and rewrites this file.

$table

How each is measured (\`bench/\`, driven by \`bench_driver.exe\` under the
same Wine as the programs):

- **Start**: from \`CreateProcess\` to the first visible dialog of the new
  process, \`PROBE573.EXE\` against \`BAREDLG.EXE\`, a bare dialog program
  with the same window style and font, built by the same toolchain with
  the same static runtime. Each is ended through its Cancel after the
  window is up. One start of each before the runs is not counted.
- **Commands through the UI**: \`PROBE573.EXE\` on the simulated board
  (chip 0, no trace, memories in the process), chip 0 open, worked from
  outside as a user works it: a click posted to the button, then the
  driver watches the program's windows until the box that ends the command
  (or the identity dialog) is on screen. The flash dump starts at the save
  dialog's OK, since choosing the name is the user's time; the box is
  checked, the dump compared with the programmed image.
- **Library alone**: the driver itself makes the same library calls on the
  same board file, with the same file work: the dump's 256
  \`QZ571mReadFlash\` of 256 bytes and one \`WriteFile\` of 64 KiB; the
  file read, one \`QZ571mWriteFlash\` and 256 read-backs compared;
  \`QZ571mLockFlash\` and \`QZ571mEarseFlash\`; 32 \`QZ573mReadI2C\`.
- **Peak memory**: \`GetProcessMemoryInfo\`'s peak working set of the child,
  read once its window is up (and, for PROBE573, again at the end of the
  command session).

## Where the time goes

The simulated board answers a call in microseconds, so on it a command's
time is almost all user interface under Wine: the message box (or the
dialog) that reports the outcome. For the same click, \`BAREDLG.EXE\`
shows a plain box (or opens a one-button second dialog), timed in the
same run and in the same way:

$floor

A ratio near 1 there means PROBE573 adds little beyond the library's work
and the box every command shows; on a shared machine these ratios move by
up to about 0.3 either way from run to run. What remains, as found by hand with
an instrumented driver and throwaway variants of the bare program (not
kept):

- the flash dump waits for Wine to close the save dialog, about as long
  again as the box;
- the identity dialog's template, seventeen controls with Chinese labels,
  takes Wine that much longer to create than a one-button dialog: shown
  by a program with an empty dialog procedure, it is as much slower;
- at start, the main window's template (72 controls) accounts for most of
  the difference, and importing COMDLG32 (which brings in SHELL32 and
  its kin at load) for most of the rest; the same import is most of the
  memory difference.

Against the real board, whose calls take the SPI and I2C transfers' time,
the library's share grows and the commands' ratios fall; these figures
cannot say by how much.
EOF

echo
echo "$table"
echo
echo "$floor"
echo
echo "bench: written to docs/performance.md (samples in $work/samples.tsv)"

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

# results.tsv: MEASURE, PROBE573, BASELINE, UNIT, RUNS (medians).
table=$(awk -F'\t' '
  function ratio_row(label, goal, limit,   ratio) {
    ratio = $2 / $3
    printf "| %s | %.2f %s | %.2f %s | %.3f× | %s | %s |\n", label, $2, $4, $3, $4, ratio, goal,
           ratio <= limit ? "yes" : "no"
  }
  function more_row(label, goal, limit,   more) {
    more = $2 - $3
    printf "| %s | %.2f %s | %.2f %s | %+.2f %s | %s | %s |\n", label, $2, $4, $3, $4, more, $4, goal,
           limit == "" ? "-" : (more <= limit ? "yes" : "no")
  }
  BEGIN {
    print "| Measure | PROBE573 | Baseline | PROBE573 against it | Goal | Met |"
    print "|---|---|---|---|---|---|"
  }
  $1 == "start"    { ratio_row("Start: process start to the main window visible (baseline BAREMAIN.EXE)", "≤ 1.05×", 1.05) }
  $1 == "memory"   { more_row("Peak memory at start (baseline BAREMAIN.EXE)", "≤ +1 MiB", 1) }
  $1 == "memory_session" { more_row("Peak memory after all the commands (baseline BAREMAIN.EXE at start)", "-", "") }
  $1 == "program"  { ratio_row("写FLASH of 64 KiB with its read-back, to \"写FLASH完成\"", "≤ 1.05×", 1.05) }
  $1 == "dump"     { ratio_row("读FLASH of 64 KiB: the save dialog'"'"'s OK to \"读FLASH成功\"", "≤ 1.05×", 1.05) }
  $1 == "erase"    { ratio_row("擦除FLASH, to \"擦除FLASH成功\"", "≤ 1.05×", 1.05) }
  $1 == "burn"     { ratio_row("The identity burn: 烧写EEPROM to \"写EEPROM完成\"", "≤ 1.05×", 1.05) }
  $1 == "identity" { ratio_row("The identity window'"'"'s opening, 32 reads: 在线烧写 to the window shown", "≤ 1.05×", 1.05) }
  $1 == "spi_test" { ratio_row("SPI测试: the identification to the flash window shown", "≤ 1.05×", 1.05) }
' "$work/results.tsv")

added=$(awk -F'\t' '
  BEGIN {
    print "| Command | The board (library alone) | Through the windows | Added by the program and Wine |"
    print "|---|---|---|---|"
    names["program"] = "写FLASH 64 KiB with read-back"; names["dump"] = "读FLASH 64 KiB"
    names["erase"] = "擦除FLASH"; names["burn"] = "The identity burn"
    names["identity"] = "The identity window'"'"'s opening"; names["spi_test"] = "SPI测试"
  }
  $1 in names { printf "| %s | %.2f %s | %.2f %s | %.2f %s |\n", names[$1], $3, $4, $2, $4, $2 - $3, $4 }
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
- Board: the simulated board with \`timing = datasheet\`: each library call
  takes what the real parts take ([docs/simulated-board.md](simulated-board.md#timing));
  with a \`state_dir\`, so both sides work the board every program shares
  and each call takes its part's lock ([docs/simulated-board.md](simulated-board.md#where-the-board-lives))
- Figures: medians of $runs runs per measure, all in this one run, the
  program and its baseline taking turns

The machines are shared and noisy, so the ratios are the results, and
they hold for this machine and this Wine. Running the command again
measures anew and rewrites this file.

$table

How each is measured (\`bench/\`, driven by \`bench_driver.exe\` under the
same Wine as the programs):

- **Start**: from \`CreateProcess\` to the first visible dialog of the new
  process, \`PROBE573.EXE\` against \`BAREMAIN.EXE\`: PROBE573's own
  \`IDD_MAIN\` from the same resources, built by the same toolchain with
  the same static runtime, shown with a dialog procedure that does
  nothing (but end on Cancel). It is what showing this window costs on
  this platform; the rest is PROBE573's. Each is ended through its Cancel
  after the window is up. One start of each before the runs is not
  counted.
- **Peak memory**: \`GetProcessMemoryInfo\`'s peak working set of the child,
  read once its window is up (and, for PROBE573, again at the end of the
  command session).
- **Commands through the windows**: \`PROBE573.EXE\` on the board (chip 0,
  no trace, memories in the process), chip 0 open, worked from outside as
  a user works it: a click posted to the button, then the driver watches
  the program's windows until the box that ends the command (or the
  window it opens) is on screen. 读FLASH starts at the save dialog's OK,
  since choosing the name is the user's time; the box is checked, the
  dump compared with the programmed image. One round of each command
  before the runs is not counted.
- **The library alone**: the driver itself makes the same library calls on
  the same board, with the same file work: 写FLASH's file read, one
  \`QZ571mWriteFlash\` of 64 KiB and 256 read-backs of 256 bytes compared;
  读FLASH's 256 \`QZ571mReadFlash\` of 256 bytes and one \`WriteFile\` of
  64 KiB; \`QZ571mLockFlash\` and \`QZ571mEarseFlash\`; the burn's 32
  \`QZ573mWriteI2C\`, each followed by the program's pause of 20 ms; the
  opening's 32 \`QZ573mReadI2C\`; SPI测试's one \`QZ573StreamSPI\` of 4
  bytes out and 4 in. This is the board's own time: no program can do the
  command faster.

## Where the time goes

$added

EOF
cat >>"$doc" <<'EOF'
The board's own time is what the library alone takes, and no program can
go below it: 写FLASH is 65,536 byte programs of about 15.5 µs each and 256
reads back, about a second; the burn is 32 byte writes of 0.27 ms, each
followed by the program's pause of 20 ms (the part's write cycle is 5 ms),
about 0.66 s; 擦除FLASH is the chip erase's 70 ms; 读FLASH is 256 reads of
67 µs and the file; the identity window's 32 reads take 11.6 ms; SPI测试's
identification 8 bytes at 31.25 MHz, 2 µs. The wait cursor shows for all
of these.

What the program adds beyond that is the same few tens of milliseconds
whatever the board does, almost all of it Wine's user interface:

- the click's way to the handler and the message box that reports the
  outcome: the whole of what 擦除FLASH, 写FLASH and the burn add (one box
  each; the file work and the comparison are on both sides);
- 读FLASH: besides its box, Wine taking the save dialog down after its OK,
  about as long again as the box, and the file's replacement (a new file
  written beside the target and moved over it);
- the windows the commands open: the identity window's seventeen controls
  with Chinese labels and the flash window's seven are that much to
  create (a program that shows them with an empty dialog procedure takes
  about as long, as found by hand; the program's own set-up of the hex
  fields is small beside it).

So the commands whose board time is long, 写FLASH and the burn, come to
within a few per cent of the board, inside the goal on a quiet machine
and at its edge on a loaded one; the short ones cannot: a box that takes
Wine 15 to 40 ms is a large part of the erase's 70 ms, and the flash
window's opening is all user interface, the identification being 2 µs. On a
shared machine the added milliseconds move by a third either way from
run to run (the samples are in `build/i686/bench-work/samples.tsv`).

At start PROBE573 shows the same window as the baseline and adds its
`WM_INITDIALOG` set-up (the selector, the six hex fields, the buttons'
states), the presence check, which loads the device library, and the
status line's text. What that adds to the memory at start is in the
table. A trial on 2026-12-22, when it was about 1.6 MiB, cut the start
short after each step (11 runs each) and put it down to: PROBE573's own
image showing the window and nothing else, as much as the baseline; the
set-up, 0.1 MiB; the library the check loads (the simulator's
`QZ573DLL.DLL`, a 0.6 MB image), 0.35 MiB; and the status line's
"设备关闭,请先打开指定设备", which the program writes at start where the baseline's
line stays empty, 0.7 MiB: drawing those Chinese characters, since the
same text set as Unicode costs the same, so it is not the code page's
conversion. That last part is the window's own content at start, and in
that trial the goal of +1 MiB was missed by it. (Images linked with
page-aligned sections, which Wine maps instead of reading, took another
0.25 MiB off in a trial; the build keeps the toolchain's usual layout.)
Two costs are gone from the start: the file dialogs' library COMDLG32,
which brought SHELL32 and its kin with it and was most of the earlier
difference, is loaded at the flash window's first file dialog; and the
images' debugging information, several times the code, is kept beside
them in `.debug` files instead of being read at every start (with it,
the difference was about 7 MiB). After all the commands the program
holds COMDLG32 and its kin, the flash window's buffers and the windows
Wine keeps.
EOF

echo
echo "$table"
echo
echo "$added"
echo
echo "bench: written to docs/performance.md (samples in $work/samples.tsv)"

#!/usr/bin/env bash
# Benchmarks PROBE573 and qz573 on this machine, under this Wine, against
# baselines measured in the same run, and writes the tables into
# docs/performance.md:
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
# The windows' commands and the start, then qz573's commands on a board of
# their own (a second driver process: a process reads its board once).
for part in "" console; do
  if ! (cd "$build/bin" && wine bench_driver.exe "$(winepath -w "$work" 2>/dev/null)" "$runs" $part) \
        >>"$work/results.tsv" 2>>"$work/driver.log" </dev/null; then
    grep -v '^wine: ' "$work/driver.log" >&2 || true
    echo "bench: the driver failed; nothing written" >&2
    exit 1
  fi
done

# results.tsv: MEASURE, PROGRAM, BASELINE, UNIT, RUNS, LIBRARY, FLOOR (medians;
# for qz573's rows LIBRARY is its processes' start and end alone).
table=$(awk -F'\t' '
  function ratio_row(label, baseline, goal, limit,   ratio) {
    ratio = $2 / $3
    printf "| %s | %.2f %s | %s: %.2f %s | %.3f× | %s | %s |\n", label, $2, $4, baseline, $3, $4, ratio, goal,
           ratio <= limit ? "yes" : "no"
  }
  function more_row(label, baseline, goal, limit,   more) {
    more = $2 - $3
    printf "| %s | %.2f %s | %s: %.2f %s | %+.2f %s | %s | %s |\n", label, $2, $4, baseline, $3, $4, more, $4, goal,
           limit == "" ? "-" : (more <= limit ? "yes" : "no")
  }
  BEGIN {
    print "| Measure | The program | Baseline | Against it | Goal | Met |"
    print "|---|---|---|---|---|---|"
    bare = "BAREMAIN.EXE"; floor = "BARECMDS.EXE"; library = "the library alone"
  }
  $1 == "start"    { ratio_row("Start: process start to the main window visible", bare, "≤ 1.05×", 1.05) }
  $1 == "memory"   { more_row("Peak memory at start", bare, "≤ +1 MiB", 1) }
  $1 == "memory_session" { more_row("Peak memory after all the commands", bare " at start", "-", "") }
  $1 == "program"  { ratio_row("写FLASH of 64 KiB with its read-back, to \"写FLASH完成\"", library, "≤ 1.05×", 1.05) }
  $1 == "burn"     { ratio_row("The identity burn: 烧写EEPROM to \"写EEPROM完成\"", library, "≤ 1.05×", 1.05) }
  $1 == "dump"     { ratio_row("读FLASH of 64 KiB: the save dialog'"'"'s OK to \"读FLASH成功\"", floor, "≤ 1.05×", 1.05) }
  $1 == "erase"    { ratio_row("擦除FLASH, to \"擦除FLASH成功\"", floor, "≤ 1.05×", 1.05) }
  $1 == "identity" { ratio_row("The identity window'"'"'s opening, 32 reads: 在线烧写 to the window shown", floor, "≤ 1.05×", 1.05) }
  $1 == "spi_test" { ratio_row("SPI测试: the identification to the flash window shown", floor, "≤ 1.05×", 1.05) }
  $1 == "eeprom_load"    { ratio_row("`qz573 eeprom load` of 256 bytes", library, "≤ 1.10×", 1.10) }
  $1 == "identity_write" { ratio_row("`qz573 identity write`", library, "≤ 1.10×", 1.10) }
  $1 == "eeprom_load_seconds"    { ratio_row("`qz573 eeprom load`, its own `seconds` (JSON)", library, "≤ 1.05×", 1.05) }
  $1 == "identity_write_seconds" { ratio_row("`qz573 identity write`, its own `seconds` (JSON)", library, "≤ 1.05×", 1.05) }
  $1 == "flash_write_verify" { ratio_row("`qz573 flash write --erase` of 64 KiB, then `qz573 flash verify`", library, "≤ 1.10×", 1.10) }
  $1 == "station"  { ratio_row("A station: `qz573 selftest`, `identity write`, `flash write --erase`, `flash verify`", library, "≤ 1.10×", 1.10) }
  $1 == "station_run" { ratio_row("The station in one run: `qz573 run` of those four lines", library ", the chip opened once", "≤ 1.05×", 1.05) }
' "$work/results.tsv")

added=$(awk -F'\t' '
  BEGIN {
    print "| Command | The board (library alone) | The floor (BARECMDS.EXE) | PROBE573 | Added by PROBE573 to the floor |"
    print "|---|---|---|---|---|"
    names["program"] = "写FLASH 64 KiB with read-back"; names["dump"] = "读FLASH 64 KiB"
    names["erase"] = "擦除FLASH"; names["burn"] = "The identity burn"
    names["identity"] = "The identity window'"'"'s opening"; names["spi_test"] = "SPI测试"
    floored["program"] = 1; floored["dump"] = 1; floored["erase"] = 1; floored["identity"] = 1; floored["spi_test"] = 1
  }
  $1 in floored { printf "| %s | %.2f %s | %.2f %s | %.2f %s | %.2f %s |\n", names[$1], $6, $4, $7, $4, $2, $4, $2 - $7, $4 }
  $1 == "burn"  { printf "| %s | %.2f %s | - | %.2f %s | %.2f %s over the board |\n", names[$1], $3, $4, $2, $4, $2 - $3, $4 }
' "$work/results.tsv")

console=$(awk -F'\t' '
  BEGIN {
    print "| Command | The library alone | qz573 | qz573 started and ended alone (`--version`), as often | The rest |"
    print "|---|---|---|---|---|"
    names["eeprom_load"] = "eeprom load (1 process)"; names["identity_write"] = "identity write (1 process)"
    names["flash_write_verify"] = "flash write --erase, flash verify (2 processes)"
    names["station"] = "the station (4 processes)"
    names["station_run"] = "the station in one run (1 process)"
  }
  $1 in names { printf "| %s | %.2f %s | %.2f %s | %.2f %s | %.2f %s |\n", names[$1], $3, $4, $2, $4, $6, $4, $2 - $3 - $6, $4 }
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
  program and its baselines taking turns

The machines are shared and noisy, so the ratios are the results, and
they hold for this machine and this Wine. Running the command again
measures anew and rewrites this file.

$table

How each is measured (\`bench/\`, driven by \`bench_driver.exe\` under the
same Wine as the programs):

- **Start**: from \`CreateProcess\` to the first visible dialog of the new
  process, \`PROBE573.EXE\` against \`BAREMAIN.EXE\`: PROBE573's own
  \`IDD_MAIN\` from the same resources, built by the same toolchain with
  the same static runtime, showing the status line's text PROBE573 shows
  at start ("设备关闭,请先打开指定设备"), with a dialog procedure that does
  nothing else (but end on Cancel). It is what showing this window with
  that text costs on this platform; the rest is PROBE573's. Each is ended
  through its Cancel after the window is up. One start of each before the
  runs is not counted.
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
- **The floor of the short commands**, \`BARECMDS.EXE\`: PROBE573's windows
  from the same resources, built the same way and importing the device
  library the same way, worked by the driver exactly as PROBE573 is, on a
  board of its own alike. Its buttons make the library calls PROBE573's
  make and then show the same box (text, caption, kind, owner) or open
  the same window, with a procedure that does nothing else: 擦除FLASH's
  \`QZ571mLockFlash\` and \`QZ571mEarseFlash\`; 写FLASH's file read, one
  \`QZ571mWriteFlash\` and 256 read-backs compared; 读FLASH's save dialog,
  256 \`QZ571mReadFlash\` and one \`WriteFile\`; 在线烧写's 32
  \`QZ573mReadI2C\`, then \`IDD_IDENTITY\` with an empty procedure (its
  fields stay empty); SPI测试's \`QZ573StreamSPI\`, then \`IDD_SPI_TEST\`
  with a procedure that has only the buttons above. A box or a window
  costs this platform tens of milliseconds, so for a command whose board
  time is short this is the least any program can take.
- **The library alone**: the driver itself makes the same library calls on
  the same board, with the same file work: the calls listed above, and
  the burn's 33 \`QZ573mWriteI2C\` (cell 0's mark cleared first and
  written last), each followed by the program's pause of 20 ms, then its
  32 reads back. This is the board's own time: no program can do the command
  faster. It is the baseline of 写FLASH and the burn, whose board time is
  long.
- **qz573's commands**: \`qz573.exe\` started by the driver with its output
  in a file, timed from \`CreateProcess\` to the process's end (exit code 0
  checked), one process per command as a script runs them, on a board
  whose memories persist in a folder (\`state_dir\`) so that each command
  finds what the last one left. The library alone is the driver making
  the same calls on that board, the chip opened and closed for each
  command as qz573 does (its open: \`QZ573mOpenDevice\`, both versions,
  the interrupt line, the I/O base, \`QZ573mSetIntRoutine\`), each EEPROM
  write cycle waited for by reading the cell until the part answers, as
  fast as the bus allows; selftest's header reads, 256 EEPROM reads, the
  flash's identification, one GP0 pulse with its interrupt waited for and
  the 50 ms qz573 waits for interrupts that should not come. \`qz573
  --version\`, as many times as the measure starts processes, gives what
  starting and ending qz573's processes alone takes.
- **The station in one run**: \`qz573 run\` of a file holding the
  station's four command lines, one process, which opens the chip once
  and closes it after the last line. Its library alone makes the same
  calls with the chip opened once: the open (with the routine), the
  selftest's, the burn's and the flash's calls, one close.
- **qz573's own \`seconds\`**: \`eeprom load\` and \`identity write\` run
  with \`--json\` in their measure, and the \`seconds\` each prints (its
  work from the chip's open to its close, without the process's start
  and end; two decimals) against the library alone: the parts' floor.

## Where the time goes

$added

$console

EOF
cat >>"$doc" <<'EOF'
The board's own time is what the library alone takes, and no program can
go below it: 写FLASH is 65,536 byte programs of about 15.5 µs each and 256
reads back, about a second; the burn is 33 byte writes of 0.27 ms, each
followed by the program's pause of 20 ms (the part's write cycle is 5 ms),
and 32 reads back of 0.36 ms, about 0.68 s; 擦除FLASH is the chip erase's 70 ms; 读FLASH is 256 reads of
67 µs and the file; the identity window's 32 reads take 11.6 ms; SPI测试's
identification 8 bytes at 31.25 MHz, 2 µs. The wait cursor shows for all
of these.

**The short commands against their floor.** A box or a window takes Wine
tens of milliseconds, and the floor program pays for it as PROBE573 does.
擦除FLASH and 读FLASH come out level with their floor, a few per cent
either way from run to run: what they add to the board is the box (and,
for 读FLASH, the save dialog going down), not the program. The two
commands that open a window stay about 10 ms above theirs, because
PROBE573 then does what a bare window does not: it hands the keyboard
focus on from the pressed button and disables that button while the
window is up (the main window redraws both), and the identity window also
sets up its five hex fields and fills them. A trial on 2026-12-25 (7 runs)
that gave the floor program the same focus hand-over and disabling for
SPI测试 put it within about 4 ms of PROBE573, so most of what is left is
that behaviour of the windows, not their set-up; against windows that
take 20 to 60 ms in all, the goal of 1.05× leaves 1 to 3 ms for it.

**The long commands against the board.** 写FLASH and the burn come to
within a few per cent of the board: the click's way to the handler and the
one box at the end, some 20 to 40 ms whatever the board does, inside the
goal on a quiet machine and at or just past its edge on a loaded one
(the run's load is in the header). On a shared machine the added milliseconds move by a
third either way from run to run (the samples are in
`build/i686/bench-work/samples.tsv`).

**qz573.** Each EEPROM byte's write cycle is waited for by asking the
part: the write (0.27 ms), the part's write cycle of 5 ms during which
reads of the cell are refused (0.09 ms each, asked again at once),
then the read it answers (0.36 ms): about 5.7 ms a byte where the fixed
pause of 20 ms made 20.3 ms. `eeprom load` takes about 1.7 s (it took
6.15 s) and `identity write` about 0.29 s (0.88 s), 1.66 s and 0.23 s in
their own JSON `seconds` against the library alone's 1.60 s and 0.21 s
(9 runs, 2027-01-05, load average 55 on 15 cores); PROBE573's burn keeps
its fixed pause. What qz573 adds to the library alone is nearly all the
start and end of its processes under Wine, about 45 to 80 ms each, as
`qz573 --version` alone shows (qz573 no longer loads USER32, which cost
each run another 25 ms or so); what is left, "The rest", is what qz573
itself adds to the board and its processes: a few to some 50 ms a command,
a few per cent of the board's time in the runs of 2026-12-25. So the goal
of 1.10× holds for `eeprom load`, whose board time is 1.5 s, and not for
the measures whose board time is short beside their processes' starts:
`identity write`'s 0.19 s of board time is about three starts, and the
station's four processes add some 0.17 s to its 1.5 s. Against the same
calls made in as many processes (the library alone and the starts
together) each measure in those runs was within 1.04×.

**The station in one run.** `qz573 run` of the station's four lines in
one process, the chip opened once, took 1614.22 ms against the library
alone's 1476.15 ms with the chip opened once: 1.094×, where the four
processes took 1942.45 ms, 1.312× (bench_driver.exe's console measures
alone, 15 runs, 2026-12-25 23:18 UTC, load average 24.62 on 15 cores). Of
the 138 ms over the library alone, 95 ms are the one process's start and
end (`qz573 --version`), and most of the other 43 ms was the burn's wait
for each byte's write cycle, which qz573 then polled in steps of a
millisecond; it now asks again at once, as the library alone does. The goal of 1.05× leaves 74 ms for
the process start and what qz573 adds; on this loaded machine one start
alone took more, so the goal was not met in that run.

**What the burn's read-back and the catalogue cost.** The window's burn
reads the 32 cells back after its 33 writes (cell 0's mark is cleared
first); the library alone made only 32 writes, so the read-back's
11.6 ms and the extra write's 20.3 ms counted as the program's (1.095×
in the run that found it, 1.019× before the read-back). It now makes
the same calls: 718.38 ms against 692.34 ms, 1.038× (2027-01-05). At
start the catalogue, the face's texts loaded whole at the first one,
costs 0.02 to 0.04 MiB (a program loading it alone, measured before and
after); WINMM.DLL, linked for the millisecond timer the EEPROM wait no
longer uses, cost about 0.2 MiB at every start (+1.20 against +1.03 MiB
over BAREMAIN.EXE in 9 starts each, 2027-01-05) and is gone.

**The start**, against the same window showing the same text, is level
with its baseline on a quiet machine (1.002× on 2026-12-22); on a loaded
one both take about twice as long and the ratio moves by several per
cent from run to run (1.02× to 1.09× in the three runs of 2026-12-25, at
load averages of 12 to 17 on 15 cores).

At start PROBE573 shows the same window as the baseline, the same status
line's text included, and adds its `WM_INITDIALOG` set-up (the selector,
the six hex fields, the buttons' states) and the presence check, which
loads the device library. A trial on 2026-12-22 put those at 0.1 MiB for
the set-up and 0.35 MiB for the library the check loads (the simulator's
`QZ573DLL.DLL`, a 0.6 MB image); the status line's text, 0.7 MiB for
drawing its Chinese characters, is now in the baseline too, as the
window's own content at start. (Images linked with page-aligned sections,
which Wine maps instead of reading, took another 0.25 MiB off in a trial;
the build keeps the toolchain's usual layout.) Two costs are gone from
the start: the file dialogs' library COMDLG32, which brought SHELL32 and
its kin with it, is loaded at the flash window's first file dialog; and
the images' debugging information is kept beside them in `.debug` files
instead of being read at every start. After all the commands the program
holds COMDLG32 and its kin, the flash window's buffers and the windows
Wine keeps.
EOF

echo
echo "$table"
echo
echo "$added"
echo
echo "$console"
echo
echo "bench: written to docs/performance.md (samples in $work/samples.tsv and console-samples.tsv)"

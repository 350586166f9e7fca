// bench_driver.exe WORKDIR [RUNS [start|operations|console]]: measures
// PROBE573.EXE and qz573.exe against their baselines on the simulated board
// and prints one line per measure:
//   MEASURE <tab> PROGRAM <tab> BASELINE <tab> UNIT <tab> RUNS <tab> LIBRARY <tab> FLOOR
// with the medians of RUNS alternating runs (25 by default). For the window
// commands LIBRARY is the library alone doing the same calls and FLOOR the
// floor program BARECMDS.EXE (0 where it lacks the command), BASELINE being
// one of the two; for qz573's commands, whose baseline is the library
// alone, LIBRARY is what starting and ending as many qz573 processes alone
// takes, and FLOOR is 0. The samples themselves go to
// WORKDIR\samples.tsv (WORKDIR\console-samples.tsv for qz573). The last
// argument limits the run to the start-up measures, to the window commands
// or to qz573's commands (a process of its own: the board differs); without
// it the first two run. Exits non-zero when a run failed.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "bench/clock.h"
#include "bench/console_bench.h"
#include "bench/operations_bench.h"
#include "bench/start_bench.h"

static std::string ExeFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

// The board both sides use: chip 0 with its EEPROM and flash, the board
// shared by every process in the work folder (its locks are part of every
// call), the real parts' timing, no trace (a trace line per call would be
// measured too); or `board`.
static bool UseBenchBoard(const std::string &workDir, std::string board = "")
{
    std::string path = workDir + "\\board.ini";
    FILE *file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    if (board.empty())
        board = "[board]\nchips = 0\ntiming = datasheet\nstate_dir = " + workDir + "\\state\n";
    fputs(board.c_str(), file);
    fclose(file);
    return SetEnvironmentVariableA("QZ573SIM_BOARD", path.c_str()) != FALSE;
}

static void PrintRow(const char *measure, double probe, double baseline, const char *unit, int runs,
                     double library = 0, double floor = 0)
{
    printf("%s\t%.3f\t%.3f\t%s\t%d\t%.3f\t%.3f\n", measure, probe, baseline, unit, runs, library,
           floor);
}

static void SaveSamples(FILE *file, const char *measure, const char *side,
                        const std::vector<double> &values)
{
    fprintf(file, "%s\t%s", measure, side);
    for (double value : values)
        fprintf(file, "\t%.3f", value);
    fprintf(file, "\n");
}

static std::vector<double> Scaled(std::vector<double> values, double factor)
{
    for (double &value : values)
        value *= factor;
    return values;
}

static double MedianMs(const std::vector<double> &us)
{
    return us.empty() ? 0 : Median(us) * 1e-3;
}

// qz573's commands on a board of their own, which keeps its memories in
// WORKDIR\console-board so that one command finds what the last one left.
static int RunConsoleMeasures(const std::string &binDir, const std::string &workDir, int runs)
{
    std::string stateDir = workDir + "\\console-board";
    std::string board = "[board]\nchips = 0\ntiming = datasheet\nstate_dir = " + stateDir + "\n";
    if (!UseBenchBoard(workDir, board)) {
        fprintf(stderr, "bench: cannot write the board file in %s\n", workDir.c_str());
        return 2;
    }
    ConsoleSamples samples[CONSOLE_COUNT];
    if (!MeasureConsoleCommands(binDir, workDir, runs, samples))
        return 1;
    for (const ConsoleSamples &op : samples)
        PrintRow(op.name, MedianMs(op.programUs), MedianMs(op.libraryUs), "ms", runs,
                 MedianMs(op.startUs));
    // The command's own time, as its JSON tells it, against the library alone.
    for (const ConsoleSamples &op : samples)
        if (!op.ownUs.empty())
            PrintRow((std::string(op.name) + "_seconds").c_str(), MedianMs(op.ownUs), MedianMs(op.libraryUs), "ms",
                     runs);
    FILE *file = fopen((workDir + "\\console-samples.tsv").c_str(), "w");
    if (file) {
        for (const ConsoleSamples &op : samples) {
            SaveSamples(file, op.name, "qz573", Scaled(op.programUs, 1e-3));
            SaveSamples(file, op.name, "library", Scaled(op.libraryUs, 1e-3));
            SaveSamples(file, op.name, "starts", Scaled(op.startUs, 1e-3));
            if (!op.ownUs.empty())
                SaveSamples(file, op.name, "seconds", Scaled(op.ownUs, 1e-3));
        }
        fclose(file);
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_driver.exe WORKDIR [RUNS [start|operations|console]]\n");
        return 2;
    }
    std::string workDir = argv[1], binDir = ExeFolder();
    int runs = argc > 2 ? atoi(argv[2]) : 25;
    std::string only = argc > 3 ? argv[3] : "";
    if (only == "console")
        return runs < 1 ? 2 : RunConsoleMeasures(binDir, workDir, runs);
    bool starts = only != "operations", commands = only != "start";
    if (runs < 1 || !UseBenchBoard(workDir)) {
        fprintf(stderr, "bench: bad runs or cannot write the board file in %s\n", workDir.c_str());
        return 2;
    }

    StartSamples probeStart, bareStart;
    if (starts && !MeasureStarts(binDir, workDir, runs, &probeStart, &bareStart))
        return 1;
    OperationSamples operations[OP_COUNT];
    double sessionPeak = 0;
    if (commands && !MeasureOperations(binDir, workDir, runs, operations, &sessionPeak))
        return 1;

    const double ms = 1e-3, mib = 1.0 / (1024 * 1024);
    if (starts)
        PrintRow("start", Median(probeStart.startUs) * ms, Median(bareStart.startUs) * ms, "ms",
                 runs);
    for (const OperationSamples &op : operations)
        if (commands)
            PrintRow(op.name, MedianMs(op.uiUs), MedianMs(op.judgedByFloor ? op.bareUs : op.libraryUs),
                     "ms", runs, MedianMs(op.libraryUs), MedianMs(op.bareUs));
    if (starts)
        PrintRow("memory", Median(probeStart.peakBytes) * mib, Median(bareStart.peakBytes) * mib,
                 "MiB", runs);
    if (starts && commands)
        PrintRow("memory_session", sessionPeak * mib, Median(bareStart.peakBytes) * mib, "MiB", 1);

    FILE *file = starts && commands ? fopen((workDir + "\\samples.tsv").c_str(), "w") : nullptr;
    if (file) {
        SaveSamples(file, "start", "PROBE573", Scaled(probeStart.startUs, ms));
        SaveSamples(file, "start", "BAREMAIN", Scaled(bareStart.startUs, ms));
        for (const OperationSamples &op : operations) {
            SaveSamples(file, op.name, "ui", Scaled(op.uiUs, ms));
            if (!op.bareUs.empty())
                SaveSamples(file, op.name, "floor", Scaled(op.bareUs, ms));
            SaveSamples(file, op.name, "library", Scaled(op.libraryUs, ms));
        }
        SaveSamples(file, "memory", "PROBE573", Scaled(probeStart.peakBytes, mib));
        SaveSamples(file, "memory", "BAREMAIN", Scaled(bareStart.peakBytes, mib));
        fclose(file);
    }
    return 0;
}

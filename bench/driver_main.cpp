// bench_driver.exe WORKDIR [RUNS [start|operations]]: measures PROBE573.EXE against its
// baselines on the simulated board and prints one line per measure:
//   MEASURE <tab> PROBE573 <tab> BASELINE <tab> UNIT <tab> RUNS
// with the medians of RUNS alternating runs (25 by default). The samples
// themselves go to WORKDIR\samples.tsv. The last argument limits the run
// to the start-up measures or to the commands. Exits non-zero when a run
// failed.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "bench/clock.h"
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
// measured too).
static bool UseBenchBoard(const std::string &workDir)
{
    std::string path = workDir + "\\board.ini";
    FILE *file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    fprintf(file, "[board]\nchips = 0\ntiming = datasheet\nstate_dir = %s\\state\n", workDir.c_str());
    fclose(file);
    return SetEnvironmentVariableA("QZ573SIM_BOARD", path.c_str()) != FALSE;
}

static void PrintRow(const char *measure, double probe, double baseline, const char *unit, int runs)
{
    printf("%s\t%.3f\t%.3f\t%s\t%d\n", measure, probe, baseline, unit, runs);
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

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_driver.exe WORKDIR [RUNS [start|operations]]\n");
        return 2;
    }
    std::string workDir = argv[1], binDir = ExeFolder();
    int runs = argc > 2 ? atoi(argv[2]) : 25;
    std::string only = argc > 3 ? argv[3] : "";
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
            PrintRow(op.name, Median(op.uiUs) * ms, Median(op.libraryUs) * ms, "ms", runs);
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
            SaveSamples(file, op.name, "library", Scaled(op.libraryUs, ms));
        }
        SaveSamples(file, "memory", "PROBE573", Scaled(probeStart.peakBytes, mib));
        SaveSamples(file, "memory", "BAREMAIN", Scaled(bareStart.peakBytes, mib));
        fclose(file);
    }
    return 0;
}

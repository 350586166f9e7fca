#include "bench/console_bench.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <iterator>
#include <vector>

#include "bench/bench_files.h"
#include "bench/clock.h"
#include "bench/console_library_side.h"
#include "bench/library_side.h"
#include "process_start.h"

// A command takes a tenth of a second and more: a look at the process every
// 200 us times it closely enough, and the driver does not idle meanwhile.
static const double kProcessPollUs = 200;
static const DWORD kProcessWaitMs = 60000;

// A command line of qz573, its arguments.
using Command = std::vector<std::string>;

static std::string Shown(const Command &command)
{
    std::string line;
    for (const std::string &argument : command)
        line += (line.empty() ? "" : " ") + argument;
    return line;
}

// The "seconds" of the JSON object qz573 wrote to `path`, in microseconds; -1 when there is none.
static double JsonSecondsUs(const std::string &path)
{
    char text[4096] = "";
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    size_t got = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[got] = '\0';
    const char *key = strstr(text, "\"seconds\":");
    return key ? atof(key + strlen("\"seconds\":")) * 1e6 : -1;
}

// Runs `qz573.exe ARGUMENTS` in `workDir` with its output in a file there;
// the time from its start to its end, or -1 (after a line on stderr naming
// `measure`) when it could not start, took too long or did not exit with 0.
// With `ownUs` the command has --json and its "seconds" go there.
static double TimeConsoleRun(const std::string &exe, const std::string &workDir, const char *measure,
                             Command arguments, double *ownUs = nullptr)
{
    if (ownUs)
        arguments.push_back("--json");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    std::string outPath = workDir + "\\console-output.txt";
    HANDLE output = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    probe_test::ProgramStart how = {arguments, workDir, input, output, output, 0};
    PROCESS_INFORMATION process = {};
    double start = NowUs();
    bool started = probe_test::StartProgram(exe, how, &process);
    bool ended = started && PollUntil(
                                [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; },
                                kProcessPollUs, kProcessWaitMs);
    double elapsed = NowUs() - start;
    CloseHandle(output);
    CloseHandle(input);
    long code = probe_test::EndProgram(&process, 0);  // -1 when it had to be ended
    if (ended && code == 0 && ownUs && (*ownUs = JsonSecondsUs(outPath)) < 0) {
        fprintf(stderr, "bench: %s: qz573 %s wrote no \"seconds\" (its output in %s)\n", measure,
                Shown(arguments).c_str(), outPath.c_str());
        return -1;
    }
    if (ended && code == 0)
        return elapsed;
    fprintf(stderr, "bench: %s: qz573 %s %s (exit code %ld; its output in %s)\n", measure, Shown(arguments).c_str(),
            started ? (ended ? "failed" : "did not end") : "did not start", code, outPath.c_str());
    return -1;
}

static double Timed(const char *measure, const std::function<bool()> &work)
{
    double start = NowUs();
    bool ok = work();
    double elapsed = NowUs() - start;
    if (!ok)
        fprintf(stderr, "bench: %s: the library alone failed: %s\n", measure, TakeLibraryFailure().c_str());
    return ok ? elapsed : -1;
}

// A pattern of 256 bytes whose first is not the identity image's mark.
static std::string EepromImage()
{
    std::string cells(256, '\0');
    for (int i = 0; i < 256; ++i)
        cells[i] = (char)(i * 13 + 1);
    return cells;
}

bool MeasureConsoleCommands(const std::string &binDir, const std::string &workDir, int runs,
                            ConsoleSamples samples[CONSOLE_COUNT])
{
    std::string exe = binDir + "\\qz573.exe";
    std::string eepromPath = workDir + "\\eeprom.bin", flashPath = workDir + "\\image.bin";
    Command identity = {"identity", "write"};
    identity.insert(identity.end(), std::begin(kConsoleIdentityIds), std::end(kConsoleIdentityIds));
    const Command flashWrite = {"flash", "write", flashPath, "--erase"};
    const Command flashVerify = {"flash", "verify", flashPath};
    // The same four command lines, a line each, the path quoted.
    const std::string stationPath = workDir + "\\station.txt";
    const std::string station = "selftest\r\n" + Shown(identity) + "\r\nflash write \"" + flashPath +
                                "\" --erase\r\nflash verify \"" + flashPath + "\"\r\n";
    if (!WriteBytes(flashPath, FlashImage()) || !WriteBytes(eepromPath, EepromImage()) ||
        !WriteBytes(stationPath, station)) {
        fprintf(stderr, "bench: qz573's measures: cannot write the images in %s\n", workDir.c_str());
        return false;
    }

    struct Measure {
        const char *name;
        std::vector<Command> commands;
        std::function<bool()> library;
        bool ownSeconds;  // the one command's own "seconds" kept too
    };
    const Measure measures[CONSOLE_COUNT] = {
        {"eeprom_load", {{"eeprom", "load", eepromPath}},
         [&] { return ConsoleLibraryEepromLoad(eepromPath); }, true},
        {"identity_write", {identity}, ConsoleLibraryIdentityWrite, true},
        {"flash_write_verify", {flashWrite, flashVerify},
         [&] { return ConsoleLibraryFlashWrite(flashPath) && ConsoleLibraryFlashVerify(flashPath); }, false},
        {"station", {{"selftest"}, identity, flashWrite, flashVerify},
         [&] {
             return ConsoleLibrarySelftest() && ConsoleLibraryIdentityWrite() &&
                    ConsoleLibraryFlashWrite(flashPath) && ConsoleLibraryFlashVerify(flashPath);
         },
         false},
        {"station_run", {{"run", stationPath}}, [&] { return ConsoleLibraryStationInOneOpen(flashPath); }, false},
    };
    for (int m = 0; m < CONSOLE_COUNT; ++m) {
        const Measure &measure = measures[m];
        ConsoleSamples &kept = samples[m];
        kept.name = measure.name;
        // One round that is not counted; the sides take turns at going first.
        for (int round = 0; round <= runs; ++round) {
            double program = 0, library = 0, starts = 0, own = 0;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (round % 2 == 0)) {
                    double first = NowUs();
                    for (const Command &command : measure.commands)
                        if (TimeConsoleRun(exe, workDir, measure.name, command, measure.ownSeconds ? &own : nullptr) < 0)
                            return false;
                    program = NowUs() - first;
                } else if ((library = Timed(measure.name, measure.library)) < 0) {
                    return false;
                }
            }
            for (size_t i = 0; i < measure.commands.size(); ++i) {
                double elapsed = TimeConsoleRun(exe, workDir, measure.name, {"--version"});
                if (elapsed < 0)
                    return false;
                starts += elapsed;
            }
            if (round > 0) {
                kept.programUs.push_back(program);
                kept.libraryUs.push_back(library);
                kept.startUs.push_back(starts);
                if (measure.ownSeconds)
                    kept.ownUs.push_back(own);
            }
        }
    }
    return true;
}

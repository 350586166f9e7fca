/*
 * Times each command through PROBE573's windows, through BARECMDS.EXE where it takes part, and
 * through the library called in this process. Each way is a Side, whose function returns the
 * elapsed time and whose pointer leads to the caller's sample vector. RunRound gives every side
 * one turn and shifts the starting side from round to round, so that no side always goes first.
 * Erase, program and dump share one loop because they work on the same flash; the other commands
 * run afterwards, each in its own series of rounds. The first failure ends the whole measurement
 * with false.
 */
#include "bench/operations_bench.h"

#include <windows.h>

#include <stdio.h>

#include <functional>

#include "bench/bench_files.h"
#include "bench/clock.h"
#include "bench/library_side.h"
#include "bench/ui_side.h"


static bool HoldsBytes(const std::string &path, const std::string &expected)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // One byte more than expected is asked for, so that a longer file shows: with 4 bytes
    // expected, a file of 5 or more gives got == 5 and is refused. The extra byte also keeps
    // &bytes[0] usable when expected is empty.
    std::string bytes(expected.size() + 1, '\0');
    DWORD got = 0;
    bool ok = ReadFile(file, &bytes[0], (DWORD)bytes.size(), &got, nullptr);
    CloseHandle(file);
    return ok && got == expected.size() && bytes.compare(0, got, expected) == 0;
}

static double Timed(const std::function<bool()> &work)
{
    double start = NowUs();
    bool ok = work();
    double elapsed = NowUs() - start;
    return ok ? elapsed : -1;
}

typedef std::function<double()> Timing;

// One way of doing a command, and where its samples go.
struct Side {
    const char *name;
    // Returns microseconds, or a negative number when the command failed, which is why Timed gives
    // -1.
    Timing time;
    // Points into the samples array of MeasureOperations' caller, and also serves RunRound as the
    // mark by which it knows the library side.
    std::vector<double> *kept;
};

// One round of a command on each side, beginning with side `first` (which
// moves on from round to round); the samples are kept when `record`.
static bool RunRound(const std::vector<Side> &sides, size_t first, bool record,
                     const char *command)
{
    for (size_t turn = 0; turn < sides.size(); ++turn) {
        // With three sides and first = 4 the order is 1, 2, 0; the remainder lets callers pass the
        // round number as it is.
        const Side &side = sides[(first + turn) % sides.size()];
        double elapsed = side.time();
        if (elapsed < 0) {
            bool library = side.kept == sides.back().kept;  // the library alone is the last side
            fprintf(stderr, "bench: %s failed %s%s%s\n", command, side.name, library ? ": " : "",
                    library ? TakeLibraryFailure().c_str() : "");
            return false;
        }
        if (record)
            side.kept->push_back(elapsed);
    }
    return true;
}

// Rounds of one command after one that is not counted (the first of each
// loads what it needs of Wine).
static bool RunRounds(const std::vector<Side> &sides, int runs, const char *command)
{
    // Runs one round more than `runs`: 25 give 26 rounds and 25 samples a side.
    for (int round = 0; round <= runs; ++round)
        if (!RunRound(sides, (size_t)round, round > 0, command))
            return false;
    return true;
}

static bool CheckDump(const std::string &path, const std::string &expected, const char *side)
{
    if (HoldsBytes(path, expected))
        return true;
    fprintf(stderr, "bench: the dump %s does not hold the programmed image\n", side);
    return false;
}

bool MeasureOperations(const std::string &binDir, const std::string &workDir, int runs,
                       OperationSamples samples[OP_COUNT], double *peakBytes)
{
    static const char *const kNames[OP_COUNT] = {"program", "dump", "erase",
                                                 "burn", "identity", "spi_test"};
    for (int op = 0; op < OP_COUNT; ++op) {
        samples[op].name = kNames[op];
        // Tells the caller which side is the baseline. Burn has no floor side, so its bareUs stays
        // empty and the library has to be the baseline; program is judged by the library too,
        // although its floor is timed.
        samples[op].judgedByFloor = op != OP_PROGRAM && op != OP_BURN;
    }
    std::string image = FlashImage();
    std::string imagePath = workDir + "\\image.bin";
    std::string uiDump = workDir + "\\dump-ui.bin", bareDump = workDir + "\\dump-bare.bin",
                libraryDump = workDir + "\\dump-lib.bin";
    if (!WriteBytes(imagePath, image)) {
        fprintf(stderr, "bench: cannot write %s\n", imagePath.c_str());
        return false;
    }
    // Opened once and outside any timing, so the library's samples hold no opening of the chip.
    if (!LibraryOpen()) {
        fprintf(stderr, "bench: the library did not open chip 0\n");
        return false;
    }

    ProbeSession session, bare;
    bare.fillsFields = false;
    if (!StartProbe(&session, binDir, workDir) || !OpenFlashDialog(&session) ||
        !StartProbe(&bare, binDir, workDir, "BARECMDS.EXE") || !OpenFlashDialog(&bare))
        return false;
    // The three ways of a command: PROBE573's windows, the floor's, the library alone.
    auto sides = [&](OperationSamples &op, Timing ui, Timing floor, Timing library) {
        std::vector<Side> all = {{"through the UI", ui, &op.uiUs}};
        // A nullptr passed as floor makes an empty function, which tests false here. The library
        // must still be added last, because RunRound takes the last side for it when it reports a
        // failure.
        if (floor)
            all.push_back({"through the floor program", floor, &op.bareUs});
        all.push_back({"through the library", library, &op.libraryUs});
        return all;
    };
    std::vector<Side> erase =
        sides(samples[OP_ERASE], [&] { return UiErase(&session); }, [&] { return UiErase(&bare); },
              [&] { return Timed(LibraryErase); });
    std::vector<Side> program =
        sides(samples[OP_PROGRAM], [&] { return UiProgram(&session, imagePath); },
              [&] { return UiProgram(&bare, imagePath); },
              [&] { return Timed([&] { return LibraryProgram(imagePath); }); });
    std::vector<Side> dump =
        sides(samples[OP_DUMP], [&] { return UiDump(&session, uiDump); },
              [&] { return UiDump(&bare, bareDump); },
              [&] { return Timed([&] { return LibraryDump(libraryDump); }); });
    std::vector<Side> spiTest =
        sides(samples[OP_SPI_TEST], [&] { return UiSpiTest(&session); },
              [&] { return UiSpiTest(&bare); }, [&] { return Timed(LibrarySpiTest); });
    std::vector<Side> identity =
        sides(samples[OP_IDENTITY], [&] { return UiOpenIdentity(&session); },
              [&] { return UiOpenIdentity(&bare); }, [&] { return Timed(LibraryReadIdentity); });
    std::vector<Side> burn = sides(samples[OP_BURN], [&] { return UiBurn(&session); }, nullptr,
                                   [&] { return Timed(LibraryBurn); });

    // Erase, program and dump take turns, so that each program finds the
    // flash erased and each dump the image programmed.
    for (int round = 0; round <= runs; ++round) {
        bool record = round > 0;
        // Without this, a dump command that wrote nothing would be checked against the file of an
        // earlier round and pass. The result is ignored, as there may be no file yet.
        for (const std::string &path : {uiDump, bareDump, libraryDump})
            DeleteFileA(path.c_str());
        if (!RunRound(erase, (size_t)round, record, "erase") ||
            !RunRound(program, (size_t)round, record, "program") ||
            !RunRound(dump, (size_t)round, record, "dump") ||
            !CheckDump(uiDump, image, "through the UI") ||
            !CheckDump(bareDump, image, "through the floor program") ||
            !CheckDump(libraryDump, image, "through the library"))
            return false;
    }
    // The order matters, and each step runs only if those before it succeeded. The identity rounds
    // time the opening of that dialog themselves, so it is opened for the burns only after them,
    // untimed, and only in PROBE573, as the floor program does not burn.
    if (!CloseFlashDialog(&session) || !CloseFlashDialog(&bare) ||
        !RunRounds(spiTest, runs, "spi_test") || !RunRounds(identity, runs, "identity") ||
        !OpenIdentityDialog(&session) || !RunRounds(burn, runs, "burn") ||
        !CloseIdentityDialog(&session) || !EndProbe(&bare))
        return false;
    *peakBytes = PeakWorkingSet(session.child.info.hProcess);
    return EndProbe(&session);
}

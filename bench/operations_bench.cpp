#include "bench/operations_bench.h"

#include <windows.h>

#include <stdio.h>

#include <functional>

#include "bench/clock.h"
#include "bench/library_side.h"
#include "bench/ui_side.h"

static const size_t kFlashSize = 0x10000;

// A full image in which no byte is 0xFF, so a dump of an erased or
// unprogrammed flash cannot pass for it.
static std::string FlashImage()
{
    std::string bytes(kFlashSize, '\0');
    for (size_t i = 0; i < kFlashSize; ++i)
        bytes[i] = (char)((i * 7 + (i >> 8)) % 0xFF);
    return bytes;
}

static bool WriteBytes(const std::string &path, const std::string &bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
              written == bytes.size();
    return CloseHandle(file) && ok;
}

static bool HoldsBytes(const std::string &path, const std::string &expected)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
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

enum Side { SIDE_UI, SIDE_LIBRARY, SIDE_COUNT };
static const char *const kSideNames[SIDE_COUNT] = {"through the UI", "through the library"};

typedef std::function<double()> Timing;

// One round of a command on both sides, the first being `firstSide`
// (alternating from round to round); the samples are kept when `record`.
static bool RunRound(const Timing (&sides)[SIDE_COUNT], int firstSide, bool record,
                     OperationSamples *samples)
{
    std::vector<double> *kept[SIDE_COUNT] = {&samples->uiUs, &samples->libraryUs};
    for (int turn = 0; turn < SIDE_COUNT; ++turn) {
        int side = (firstSide + turn) % SIDE_COUNT;
        double elapsed = sides[side]();
        if (elapsed < 0) {
            fprintf(stderr, "bench: %s failed %s\n", samples->name, kSideNames[side]);
            return false;
        }
        if (record)
            kept[side]->push_back(elapsed);
    }
    return true;
}

// Rounds of one command after one that is not counted (the first of each
// loads what it needs of Wine).
static bool RunRounds(const Timing (&sides)[SIDE_COUNT], int runs, OperationSamples *samples)
{
    for (int round = 0; round <= runs; ++round)
        if (!RunRound(sides, round % SIDE_COUNT, round > 0, samples))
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
    for (int op = 0; op < OP_COUNT; ++op)
        samples[op].name = kNames[op];
    std::string image = FlashImage();
    std::string imagePath = workDir + "\\image.bin";
    std::string uiDump = workDir + "\\dump-ui.bin", libraryDump = workDir + "\\dump-lib.bin";
    if (!WriteBytes(imagePath, image)) {
        fprintf(stderr, "bench: cannot write %s\n", imagePath.c_str());
        return false;
    }
    if (!LibraryOpen()) {
        fprintf(stderr, "bench: the library did not open chip 0\n");
        return false;
    }

    ProbeSession session;
    if (!StartProbe(&session, binDir, workDir) || !OpenFlashDialog(&session))
        return false;
    Timing erase[SIDE_COUNT] = {[&] { return UiErase(&session); }, [&] { return Timed(LibraryErase); }};
    Timing program[SIDE_COUNT] = {[&] { return UiProgram(&session, imagePath); },
                                  [&] { return Timed([&] { return LibraryProgram(imagePath); }); }};
    Timing dump[SIDE_COUNT] = {[&] { return UiDump(&session, uiDump); },
                               [&] { return Timed([&] { return LibraryDump(libraryDump); }); }};
    Timing spiTest[SIDE_COUNT] = {[&] { return UiSpiTest(&session); }, [&] { return Timed(LibrarySpiTest); }};
    Timing identity[SIDE_COUNT] = {[&] { return UiOpenIdentity(&session); },
                                   [&] { return Timed(LibraryReadIdentity); }};
    Timing burn[SIDE_COUNT] = {[&] { return UiBurn(&session); }, [&] { return Timed(LibraryBurn); }};

    // Erase, program and dump take turns, so that each program finds the
    // flash erased and each dump the image programmed.
    for (int round = 0; round <= runs; ++round) {
        int first = round % SIDE_COUNT;
        bool record = round > 0;
        DeleteFileA(uiDump.c_str());
        DeleteFileA(libraryDump.c_str());
        if (!RunRound(erase, first, record, &samples[OP_ERASE]) ||
            !RunRound(program, first, record, &samples[OP_PROGRAM]) ||
            !RunRound(dump, first, record, &samples[OP_DUMP]) ||
            !CheckDump(uiDump, image, "through the UI") ||
            !CheckDump(libraryDump, image, "through the library"))
            return false;
    }
    if (!CloseFlashDialog(&session) || !RunRounds(spiTest, runs, &samples[OP_SPI_TEST]) ||
        !RunRounds(identity, runs, &samples[OP_IDENTITY]) || !OpenIdentityDialog(&session) ||
        !RunRounds(burn, runs, &samples[OP_BURN]) || !CloseIdentityDialog(&session))
        return false;
    *peakBytes = PeakWorkingSet(session.child.info.hProcess);
    return EndProbe(&session);
}

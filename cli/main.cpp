// qz573: each command checks its command line, makes sure the device
// library can be had, opens the chip as 打开设备 does (asking only what the
// command needs), does its work and closes the chip again. `run` does the
// same for the commands of a file: the library checked once, each chip
// opened at its first command and closed after the last, each call of the
// open made when the first command that needs it comes.
#include <vector>

#include "cli/cli.h"
#include "core/format.h"
#include "core/interrupt.h"
#include "device/device_library.h"
#include "device/qz573dll.h"
#include "core/texts.h"

// clang-format off
const CommandForm kCommands[] = {
    {"info", NULL, "qz573 [-d N] info", 0, 0, 0, ParseNothing, RunInfo,
     OPENING_VERSIONS | OPENING_LINE | OPENING_IO_BASE, 0, TEXT_SUMMARY_INFO, "qz573 -d 3 info"},
    {"io", "read", "qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]",
     OPTION_WIDTH | OPTION_DIRECT, 1, 0, ParseIoAccess, RunIoRead, OPENING_IO_BASE, 0,
     TEXT_SUMMARY_IO_READ, "qz573 io read f0 -w 2"},
    {"io", "write", "qz573 [-d N] io write ADDR VALUE [-w 1|2|4] [--direct]",
     OPTION_WIDTH | OPTION_DIRECT, 2, 0, ParseIoAccess, RunIoWrite, OPENING_IO_BASE, 0,
     TEXT_SUMMARY_IO_WRITE, "qz573 io write 14 12345678 -w 4"},
    {"config", "read", "qz573 [-d N] config read ADDR [-w 1|2|4]", OPTION_WIDTH, 1, 0, ParseConfigAccess,
     RunConfigRead, 0, 0, TEXT_SUMMARY_CONFIG_READ, "qz573 config read 2c -w 2"},
    {"config", "write", "qz573 [-d N] config write ADDR VALUE [-w 1|2|4]", OPTION_WIDTH, 2, 0,
     ParseConfigAccess, RunConfigWrite, 0, 0, TEXT_SUMMARY_CONFIG_WRITE, "qz573 config write 40 a5"},
    {"config", "dump", "qz573 [-d N] config dump", 0, 0, 0, ParseNothing, RunConfigDump, 0, 0,
     TEXT_SUMMARY_CONFIG_DUMP, "qz573 config dump"},
    {"eeprom", "read", "qz573 [-d N] eeprom read ADDR", 0, 1, 0, ParseEepromAccess, RunEepromRead, 0, 0,
     TEXT_SUMMARY_EEPROM_READ, "qz573 eeprom read 7"},
    {"eeprom", "write", "qz573 [-d N] eeprom write ADDR VALUE", 0, 2, 0, ParseEepromAccess, RunEepromWrite,
     0, COMMAND_WRITES_EEPROM, TEXT_SUMMARY_EEPROM_WRITE, "qz573 eeprom write 7 5a"},
    {"eeprom", "dump", "qz573 [-d N] eeprom dump [FILE] [--offset ADDR] [--length N]", OPTION_OFFSET | OPTION_LENGTH,
     0, 1, ParseEepromDump, RunEepromDump, 0, 0,
     TEXT_SUMMARY_EEPROM_DUMP, "qz573 eeprom dump --offset 40 --length 20"},
    {"eeprom", "load", "qz573 [-d N] eeprom load FILE [--offset ADDR] [--length N]", OPTION_OFFSET | OPTION_LENGTH,
     1, 0, ParseEepromFile, RunEepromLoad, 0, COMMAND_WRITES_EEPROM | COMMAND_READS_EEPROM_CELLS,
     TEXT_SUMMARY_EEPROM_LOAD, "qz573 eeprom load eeprom.bin"},
    {"eeprom", "verify", "qz573 [-d N] eeprom verify FILE [--offset ADDR] [--length N]",
     OPTION_OFFSET | OPTION_LENGTH, 1, 0, ParseEepromFile, RunEepromVerify, 0, COMMAND_READS_EEPROM_CELLS,
     TEXT_SUMMARY_EEPROM_VERIFY, "qz573 eeprom verify eeprom.bin"},
    {"identity", "show", "qz573 [-d N] identity show", 0, 0, 0, ParseNothing, RunIdentityShow, 0, 0,
     TEXT_SUMMARY_IDENTITY_SHOW, "qz573 identity show"},
    {"identity", "write", "qz573 [-d N] identity write VID DID RID SVID SID | --image FILE", OPTION_IMAGE, 0, 5,
     ParseIdentity, RunIdentityWrite, 0, COMMAND_WRITES_EEPROM | COMMAND_READS_IDENTITY_IMAGE,
     TEXT_SUMMARY_IDENTITY_WRITE, "qz573 -d 3 identity write 5730 0573 01 5730 1003"},
    {"spi", "set", "qz573 [-d N] spi set [--lines 3|4] [--clock 31.3|15.6]",
     OPTION_LINES | OPTION_CLOCK, 0, 0, ParseSpiSet, RunSpiSet, 0, 0, TEXT_SUMMARY_SPI_SET,
     "qz573 spi set --lines 4 --clock 15.6"},
    {"flash", "id", "qz573 [-d N] flash id", 0, 0, 0, ParseNothing, RunFlashId, 0, 0,
     TEXT_SUMMARY_FLASH_ID, "qz573 flash id"},
    {"flash", "read", "qz573 [-d N] flash read FILE [--offset ADDR] [--length N] [--force]",
     OPTION_OFFSET | OPTION_LENGTH | OPTION_FORCE, 1, 0, ParseFlashRead, RunFlashRead, 0, 0,
     TEXT_SUMMARY_FLASH_READ, "qz573 flash read block.bin --offset 4000 --length 4000"},
    {"flash", "erase", "qz573 [-d N] flash erase [--force]", OPTION_FORCE, 0, 0, ParseNothing, RunFlashErase,
     0, 0, TEXT_SUMMARY_FLASH_ERASE, "qz573 flash erase"},
    {"flash", "write", "qz573 [-d N] flash write FILE [--erase] [--offset ADDR] [--length N] [--force]",
     OPTION_ERASE | OPTION_OFFSET | OPTION_LENGTH | OPTION_FORCE, 1, 0, ParseFlashWrite, RunFlashWrite,
     0, COMMAND_READS_FLASH_IMAGE, TEXT_SUMMARY_FLASH_WRITE, "qz573 flash write firmware.bin --erase"},
    {"flash", "verify", "qz573 [-d N] flash verify FILE [--offset ADDR] [--length N]", OPTION_OFFSET | OPTION_LENGTH,
     1, 0, ParseFlashFile, RunFlashVerify, 0, COMMAND_READS_FLASH_IMAGE,
     TEXT_SUMMARY_FLASH_VERIFY, "qz573 flash verify firmware.bin"},
    {"interrupt", NULL, "qz573 [-d N] interrupt [COUNT]", 0, 0, 1, ParseInterruptCount, RunInterrupt,
     OPENING_IO_BASE | OPENING_ROUTINE, 0, TEXT_SUMMARY_INTERRUPT, "qz573 interrupt 10"},
    {"selftest", NULL, "qz573 [-d N] selftest", 0, 0, 0, ParseNothing, RunSelftest,
     OPENING_LINE | OPENING_IO_BASE | OPENING_ROUTINE, COMMAND_CHECKS_THE_OPEN, TEXT_SUMMARY_SELFTEST, "qz573 -d 3 selftest"},
    {"run", NULL, "qz573 [-d N] run FILE|- [--check]", OPTION_CHECK, 1, 0, ParseRunFile, RunFile, 0, COMMAND_RUNS_ALONE,
     TEXT_SUMMARY_RUN, "qz573 -d 3 run station.txt"},
};
// clang-format on
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];

bool ParseNothing(Request &request)
{
    (void)request;
    return true;
}

static unsigned OpeningCallsOf(const Request &request)
{
    // An absolute port (--direct) needs no base.
    return request.command->openingCalls & ~(request.direct ? (unsigned)OPENING_IO_BASE : 0u);
}

// 打开设备's sequence, of the calls asked for that the chip has not had
// yet: both versions, the interrupt line, the I/O base, and the interrupt
// routine once the base is known (without it no routine is registered:
// its release would write a port that is not the chip's). Each failure is
// said and fails the command in the end; none undoes the open.
static void MakeOpeningCalls(ChipOpening *opening, unsigned asked)
{
    const ULONG device = opening->chip.device;
    const unsigned calls = asked & ~opening->calls;
    opening->calls |= calls;
    if (calls & OPENING_VERSIONS) {
        // A version of 0 is the library's failure.
        opening->dllVersion = QZ573GetVersion();
        if (opening->dllVersion == 0)
            PrintMessage(TEXT_NO_DLL_VERSION);
        opening->driverVersion = QZ573GetDrvVersion();
        if (opening->driverVersion == 0)
            PrintMessage(TEXT_NO_DRIVER_VERSION);
    }
    if (calls & OPENING_LINE) {
        opening->lineKnown = QZ573mGetIntLine(device, &opening->line) != FALSE;
        if (!opening->lineKnown)
            PrintMessage(TEXT_NO_INT_LINE);
    }
    if (calls & OPENING_IO_BASE) {
        opening->chip.ioBaseKnown = QZ573mGetIoBaseAddr(device, &opening->chip.ioBase) != FALSE;
        if (!opening->chip.ioBaseKnown)
            PrintMessage(TEXT_NO_IO_BASE);
    }
    if ((calls & OPENING_ROUTINE) && opening->chip.ioBaseKnown) {
        opening->routineSet = ArmInterrupts(opening->chip);
        if (!opening->routineSet)
            PrintMessage(TEXT_NO_ROUTINE);
    }
}

// True when every call of the open that `calls` asks for succeeded.
static bool OpenedWhole(const ChipOpening &opening, unsigned calls)
{
    return (!(calls & OPENING_VERSIONS) || (opening.dllVersion != 0 && opening.driverVersion != 0)) &&
           (!(calls & OPENING_LINE) || opening.lineKnown) &&
           (!(calls & OPENING_IO_BASE) || opening.chip.ioBaseKnown) &&
           (!(calls & OPENING_ROUTINE) || opening.routineSet);
}

bool RequireIoBase(const ChipOpening &opening)
{
    // Its failure was said at the open.
    return opening.chip.ioBaseKnown;
}

std::string CommandName(const CommandForm &command)
{
    return command.action ? Format("%s %s", command.name, command.action) : std::string(command.name);
}

int PrepareLibrary(bool hardware)
{
    if (!DeviceLibraryUsable()) {
        PrintMessage(TEXT_NO_LIBRARY);
        return EXIT_NO_LIBRARY;
    }
    if (hardware) {
        LibraryDescription library;
        DescribeLibrary(&library);
        if (library.simulated) {
            PrintMessage(TEXT_SIMULATED_LIBRARY, library.path.c_str());
            return EXIT_NO_LIBRARY;
        }
    }
    return EXIT_DONE;
}

// The chips this process opened, in the order opened, each as its open
// and the calls made since left it; a chip is opened once, by its first
// command (a failed open is not tried again).
static std::vector<ChipOpening> g_openedChips;

// A selftest checks the identity the chip loaded at its open against the
// EEPROM: after a burn earlier in the run it finds the chip as its next
// open loads it, as it does run on its own, so the chip is closed here and
// opened again for it.
static void CloseIfEepromWritten(ULONG device)
{
    for (auto opening = g_openedChips.begin(); opening != g_openedChips.end(); ++opening) {
        if (opening->chip.device != device || !opening->eepromWritten)
            continue;
        if (opening->opened && !CloseChip(device))
            PrintMessage(TEXT_CLOSE_FAILED);
        g_openedChips.erase(opening);
        return;
    }
}

// The chip's opening with the calls `calls` asks for made.
static ChipOpening &ChipFor(ULONG device, unsigned calls)
{
    for (ChipOpening &opening : g_openedChips) {
        if (opening.chip.device != device)
            continue;
        if (opening.opened)
            MakeOpeningCalls(&opening, calls);
        return opening;
    }
    ChipOpening opening = {};
    opening.chip.device = device;
    opening.opened = OpenChip(device);
    if (opening.opened)
        MakeOpeningCalls(&opening, calls);
    g_openedChips.push_back(opening);
    return g_openedChips.back();
}

int RunOnChip(const Request &request)
{
    const unsigned calls = OpeningCallsOf(request);
    const unsigned traits = request.command->traits;
    if (traits & COMMAND_CHECKS_THE_OPEN)
        CloseIfEepromWritten(request.device);
    ChipOpening &opening = ChipFor(request.device, calls);
    if (!opening.opened && !(traits & COMMAND_CHECKS_THE_OPEN)) {
        PrintMessage(TEXT_OPEN_FAILED, (int)request.device);
        return EXIT_FAILED;
    }
    int result = request.command->run(request, opening);
    opening.eepromWritten = opening.eepromWritten || (traits & COMMAND_WRITES_EEPROM) != 0;
    // The command did what it could; a call of the open it asked for that failed still fails it.
    if (opening.opened && !OpenedWhole(opening, calls))
        result = EXIT_FAILED;
    return result;
}

int CloseChips(void)
{
    int result = EXIT_DONE;
    for (const ChipOpening &opening : g_openedChips) {
        if (opening.opened && !CloseChip(opening.chip.device)) {
            PrintMessage(TEXT_CLOSE_FAILED);
            result = EXIT_FAILED;
        }
    }
    g_openedChips.clear();
    return result;
}

// Opens the chip, runs the command and closes the chip; the exit code.
static int RunCommand(const Request &request)
{
    int result = PrepareLibrary(request.hardware);
    if (result != EXIT_DONE)
        return result;
    result = RunOnChip(request);
    if (CloseChips() != EXIT_DONE)
        result = EXIT_FAILED;
    return result;
}

// Takes --utf8 out of the arguments, which may stand anywhere before a
// "--" and only chooses how redirected output is written. The others go
// to the parser as the system gave them, in UTF-16.
static void TakeArguments(int argc, WCHAR **argv, std::vector<WCHAR *> *parsed)
{
    bool options = true;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && options && lstrcmpW(argv[i], L"--utf8") == 0) {
            UseUtf8Output();
            continue;
        }
        if (lstrcmpW(argv[i], L"--") == 0)
            options = false;
        parsed->push_back(argv[i]);
    }
    parsed->push_back(NULL);
}

double SecondsNow(void)
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

int wmain(int argc, WCHAR **argv)
{
    LeaveCurrentFolderOutOfLibrarySearch();
    // Scripts on a line share a board: a read or write that meets another
    // program's write cycle waits for the part instead of failing.
    AskSilentEepromAgain(EEPROM_ANSWER_MS);
    std::vector<WCHAR *> arguments;
    TakeArguments(argc, argv, &arguments);
    // --lang before the first word is said, whatever else the line holds.
    UseFace(FaceOfCommandLine((int)arguments.size() - 1, arguments.data()));
    Request request;
    int parsed = ParseCommandLine((int)arguments.size() - 1, arguments.data(), request);
    if (parsed < 0) {
        PrintJsonObject(request.answered, request.chipNamed, EXIT_DONE, -1);
        return EXIT_DONE;
    }
    if (parsed != EXIT_DONE) {
        PrintJsonObject(request.command ? CommandName(*request.command).c_str() : NULL, request.chipNamed, parsed, -1);
        return parsed;
    }
    const std::string name = CommandName(*request.command);
    double start = SecondsNow();
    // run's commands print their own objects; its own comes last.
    const bool alone = (request.command->traits & COMMAND_RUNS_ALONE) != 0;
    int result = alone ? request.command->run(request, ChipOpening()) : RunCommand(request);
    if (alone)
        request.chipNamed = ChipOfRunOutcome(request.chipNamed);
    PrintJsonObject(name.c_str(), request.chipNamed, result, SecondsNow() - start);
    return result;
}

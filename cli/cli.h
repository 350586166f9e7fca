// qz573: the console companion of PROBE573. Every operation of the tool as
// a command for scripts and production, on the same device library and
// through the same operations as the main window's handlers.
#ifndef PROBE573_CLI_CLI_H
#define PROBE573_CLI_CLI_H

#include <windows.h>

#include "device/access_texts.h"
#include "features/eeprom/eeprom_operations.h"
#include "features/flash/flash_operations.h"
#include "features/flash/image_file.h"

// The exit codes.
#define EXIT_DONE 0        // the command did its work
#define EXIT_FAILED 1      // the library, a file, a verify or a selftest check failed
#define EXIT_USAGE 2       // the command line is wrong (a one-line hint on stderr)
#define EXIT_NO_LIBRARY 3  // the device library cannot be had

// The options a command may take, as bits of CommandForm::options.
#define OPTION_WIDTH 0x01   // -w 1|2|4
#define OPTION_DIRECT 0x02  // --direct
#define OPTION_ERASE 0x04   // --erase
#define OPTION_LINES 0x08   // --lines 3|4
#define OPTION_CLOCK 0x10   // --clock 31.3|15.6

#define MAX_POSITIONALS 5

struct CommandForm;

// A command line, understood: which command and the values it works with.
struct Request {
    const CommandForm *command;
    ULONG device;  // -d, 0 to 15
    const char *positional[MAX_POSITIONALS];
    int positionalCount;
    const char *width;  // the options' texts as given, null when absent
    const char *lines;
    const char *clock;
    bool direct;
    bool erase;
    bool hardware;  // --hardware: the simulated board is refused

    // Filled by the command's own parse step.
    ULONG address;
    ULONG value;
    ULONG bytes;  // 1, 2 or 4
    ULONG count;
    BusIdentity identity;
    SpiMode mode;
    const char *file;
};

// The QZ573DLL.DLL loaded: where from, its file version when it has a
// version record, and whether it is the simulated board.
struct LibraryDescription {
    char path[MAX_PATH];
    char version[24];  // "A.B.C.D", empty without a version record
    bool simulated;
};
#define TEXT_SIMULATED_BOARD "模拟评估板"
// After DeviceLibraryUsable.
void DescribeLibrary(LibraryDescription *library);
// "library PATH[, 版本A.B.C.D][, 模拟评估板]", selftest's first line.
void PrintLibraryLine(const LibraryDescription &library);

// What opening the chip as 打开设备 does found out.
struct ChipOpening {
    bool opened;
    ULONG dllVersion;
    ULONG driverVersion;
    bool lineKnown;
    ULONG line;
    bool baseKnown;  // g_ioBase holds the I/O base
};

struct CommandForm {
    const char *name;    // "io"
    const char *action;  // "read", or null for a command of one word
    const char *synopsis;
    unsigned options;
    int positionals;          // required
    int optionalPositionals;  // that may follow
    // Converts the positional texts and options; false after its usage error.
    bool (*parse)(Request &request);
    // Does the work on the opened chip (selftest also when it did not open).
    int (*run)(const Request &request, const ChipOpening &opening);
};

// The command table and the parts of the command line.
extern const CommandForm kCommands[];
extern const int kCommandCount;
// EXIT_DONE with `request` filled, EXIT_USAGE after the hint, or -1 after
// --help or --version was answered (exit code 0).
int ParseCommandLine(int argc, char **argv, Request &request);

// Hexadecimal with or without 0x, at most `largest`; false after the usage
// error naming `what`.
bool ParseHexArgument(const Request &request, const char *text, const char *what, ULONG largest,
                      ULONG *value);
bool ParseDecimalArgument(const Request &request, const char *text, const char *what,
                          ULONG smallest, ULONG largest, ULONG *value);
// The one-line hint of a usage error: the problem, then the command's form.
bool UsageError(const Request &request, const char *format, ...);

// Output: results one per line on stdout, messages on stderr. Texts are in
// the ANSI code page (936); a console shows them as such whatever its own
// code page, a redirected stream gets the bytes.
void PrintResult(const char *format, ...);
void PrintMessage(const char *format, ...);
// Progress of long work on stderr, only when stderr is a console.
void StartProgress(const char *label);
void ShowProgress(ULONG done, ULONG total);
void EndProgress(void);

void PrintHelp(void);
void PrintVersion(void);

// The commands, by their groups.
bool ParseIoAccess(Request &request);
int RunIoRead(const Request &request, const ChipOpening &opening);
int RunIoWrite(const Request &request, const ChipOpening &opening);
bool ParseConfigAccess(Request &request);
int RunConfigRead(const Request &request, const ChipOpening &opening);
int RunConfigWrite(const Request &request, const ChipOpening &opening);

bool ParseEepromAccess(Request &request);
int RunEepromRead(const Request &request, const ChipOpening &opening);
int RunEepromWrite(const Request &request, const ChipOpening &opening);
bool ParseFileArgument(Request &request);
int RunEepromDump(const Request &request, const ChipOpening &opening);
int RunEepromLoad(const Request &request, const ChipOpening &opening);
bool ParseNothing(Request &request);
int RunIdentityShow(const Request &request, const ChipOpening &opening);
bool ParseIdentity(Request &request);
int RunIdentityWrite(const Request &request, const ChipOpening &opening);

bool ParseSpiSet(Request &request);
int RunSpiSet(const Request &request, const ChipOpening &opening);
int RunFlashId(const Request &request, const ChipOpening &opening);
int RunFlashRead(const Request &request, const ChipOpening &opening);
int RunFlashErase(const Request &request, const ChipOpening &opening);
int RunFlashWrite(const Request &request, const ChipOpening &opening);
int RunFlashVerify(const Request &request, const ChipOpening &opening);

int RunInfo(const Request &request, const ChipOpening &opening);
bool ParseInterruptCount(Request &request);
int RunInterrupt(const Request &request, const ChipOpening &opening);
int RunSelftest(const Request &request, const ChipOpening &opening);

// Shared by the commands.
// TEXT_WRITE_DONE or TEXT_WRITE_FAILED, and the exit code.
int SayWriteOutcome(BOOL written);
// Says `doneText` or `failedText` as `done` is; the exit code.
int SayOutcome(BOOL done, const char *doneText, const char *failedText);
// Fails the command (after the message) when the open found no I/O base.
bool RequireIoBase(const ChipOpening &opening);
// The configuration header's five ids; false when a read failed.
bool ReadHeaderIdentity(BusIdentity *identity);
// Makes the interrupt routine tell the commands of each count (at start,
// before the chip is opened).
void WatchInterrupts(void);
// Pulses GP0 and waits for the interrupt it brings; false when none came.
bool PulseAndWait(void);
// Waits for further interrupts that should not come, then gives the count.
LONG SettledInterruptCount(void);
// Loads an image file under the size rules, saying why not; null then.
UCHAR *LoadImageOrSay(const char *path, DWORD largest, const char *tooLarge, DWORD *size);
// Says why a file could not be saved.
void SayImageSaveFailure(ImageSaveOutcome outcome);

#endif

// qz573: the console companion of PROBE573. Every operation of the tool as
// a command for scripts and production, on the same device library and
// through the same operations as the main window's handlers.
#ifndef PROBE573_CLI_CLI_H
#define PROBE573_CLI_CLI_H

#include <windows.h>

#include <string>

#include "core/chip.h"
#include "core/compare.h"
#include "core/eeprom.h"
#include "core/flash.h"
#include "core/image_file.h"
#include "core/registers.h"
#include "core/texts.h"
#include "core/format.h"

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
#define OPTION_DEVICE 0x20     // -d N, every command's as the three below
#define OPTION_JSON 0x40       // --json
#define OPTION_QUIET 0x80      // -q
#define OPTION_HARDWARE 0x100  // --hardware
#define OPTION_FORCE 0x200     // --force
#define OPTION_OFFSET 0x400    // --offset ADDR, with --length the range of a memory worked on
#define OPTION_LENGTH 0x800    // --length COUNT
#define OPTION_IMAGE 0x1000    // --image FILE: identity write's image from a file
#define OPTION_LANG 0x2000     // --lang zh|en, every command's: the face of this run
#define OPTION_CHECK 0x4000    // --check: run's file checked whole, the board untouched

#define MAX_DEVICE 15

#define MAX_POSITIONALS 5

struct CommandForm;

// A command line, understood: which command and the values it works with.
// The arguments stay UTF-16 as the system gave them, so that a file name in
// any language reaches the file functions and the output unchanged.
struct Request {
    const CommandForm *command;
    ULONG device;  // -d, 0 to 15
    const WCHAR *positional[MAX_POSITIONALS];
    int positionalCount;
    const WCHAR *width;  // the options' texts as given, null when absent
    const WCHAR *lines;
    const WCHAR *clock;
    bool direct;
    bool erase;
    bool hardware;  // --hardware: the simulated board is refused
    bool force;     // --force: the flash is worked on whatever part answers its identification
    bool quiet;     // -q
    long chipNamed;  // the chip the JSON object names, even of a usage error: -d's number, -1 for none
    const char *answered;  // "help" or "version" after --help or --version
    const WCHAR *offsetText;  // --offset and --length as given, null when absent
    const WCHAR *lengthText;
    const WCHAR *image;  // --image's file
    bool checkOnly;      // --check

    // Filled by the command's own parse step.
    ULONG address;
    ULONG value;
    ULONG bytes;  // 1, 2 or 4
    ULONG count;
    BusIdentity identity;
    SpiMode mode;
    const WCHAR *file;
    bool readsFile;  // the file is read (standard input for "-"), not written
    // The range of the memory worked on (ParseRange): from `offset`, `length`
    // bytes, or without --length to the part's end (dump, read) or as many
    // as the file holds (load, write, verify).
    ULONG offset;
    ULONG length;
    bool lengthGiven;
};

// The QZ573DLL.DLL loaded: where from, its file version when it has a
// version record, and whether it is the simulated board.
struct LibraryDescription {
    std::wstring path;
    char version[24];  // "A.B.C.D", empty without a version record
    bool simulated;
};
// After DeviceLibraryUsable.
void DescribeLibrary(LibraryDescription *library);
// "library PATH[, 版本A.B.C.D][, 模拟评估板]", selftest's first line.
void PrintLibraryLine(const LibraryDescription &library);

// What opening the chip as 打开设备 does found out.
struct ChipOpening {
    bool opened;
    Chip chip;  // the chip the command works on, its I/O base when known
    ULONG dllVersion;
    ULONG driverVersion;
    bool lineKnown;
    ULONG line;
    bool routineSet;  // the interrupt routine is registered
    unsigned calls;   // the OPENING_ calls made on the chip, those its commands asked for
    bool eepromWritten;  // a command since the open wrote the chip's EEPROM
};

// What a command asks of the library once the chip is open: each call
// only for the commands that show or use what it gives, so that a call
// that fails fails only those. The routine is registered only by the
// commands that count interrupts: a routine of any other command would
// release, while it runs, a level that the command (or another program)
// left asserted on purpose, and take one of the board's places for
// listeners.
enum OpeningCall {
    OPENING_VERSIONS = 1,  // the library's and the driver's, shown by info
    OPENING_LINE = 2,      // shown by info, compared with the header by selftest
    OPENING_IO_BASE = 4,   // the chip's ports: GP0, an offset's port (not asked with --direct), BAR0
    OPENING_ROUTINE = 8,
};

// How a command runs, beside the calls of the open it asks for.
enum CommandTrait {
    COMMAND_WRITES_EEPROM = 1,  // the chip loads what it wrote as its identity at its next open
    // Runs when its chip did not open too, and after a write of the chip's
    // EEPROM earlier in a run on the chip opened again (selftest).
    COMMAND_CHECKS_THE_OPEN = 2,
    // Runs on no chip of its own, never on a run file's line (run).
    COMMAND_RUNS_ALONE = 4,
    // Its file is an input, read as a flash image, EEPROM cells or an
    // identity image (any other command's file is written).
    COMMAND_READS_FLASH_IMAGE = 8,
    COMMAND_READS_EEPROM_CELLS = 16,
    COMMAND_READS_IDENTITY_IMAGE = 32,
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
    // Does the work on the opened chip (COMMAND_CHECKS_THE_OPEN: also when it did not open).
    int (*run)(const Request &request, const ChipOpening &opening);
    unsigned openingCalls;  // OPENING_ bits
    unsigned traits;        // COMMAND_ bits
    TextId summary;       // what it does, for --help (and --force's line for a command that takes it)
    const char *example;  // a command line, for COMMAND --help
};

// The command table and the parts of the command line.
extern const CommandForm kCommands[];
extern const int kCommandCount;
// EXIT_DONE with `request` filled, EXIT_USAGE after the hint, or -1 after
// --help or --version was answered (exit code 0). Sets g_outputMode.
int ParseCommandLine(int argc, WCHAR **argv, Request &request);
// The face the command line asks for with --lang zh|en (the first one
// that names a face), else the remembered choice or the display language
// (ChosenFace). Read before anything is said, so that the usage error of
// a --lang given later on the line, too, comes in that face.
Face FaceOfCommandLine(int argc, WCHAR **argv);
// A run file's line as a command line (argv[0] stands for the program):
// the same commands and options but run's own (--json, --hardware,
// --utf8, --help, --version, run); `device` without -d. Its hints begin
// with `place`, "FILE:LINE". EXIT_DONE or EXIT_USAGE.
int ParseRunLine(int argc, WCHAR **argv, ULONG device, const std::wstring &place, Request &request);
// True when the argument is the command table's word (ASCII) `word`.
bool IsWord(const WCHAR *argument, const char *word);

// Hexadecimal with or without 0x, at most `largest`; false after the usage
// error naming `what`.
bool ParseHexArgument(const Request &request, const WCHAR *text, const WCHAR *what, ULONG largest,
                      ULONG *value);
bool ParseDecimalArgument(const Request &request, const WCHAR *text, const WCHAR *what,
                          ULONG smallest, ULONG largest, ULONG *value);
// The one-line hint of a usage error: the problem (a text of the
// catalogue with its conversions), then the command's form.
bool UsageError(const Request &request, const WCHAR *format, ...);

// Output: results one per line on stdout, messages on stderr. A format is
// a text of the catalogue (UTF-16) or ASCII the code spells, "%ls" a text
// of the catalogue, an argument, a path or the system's text in UTF-16
// (see core/format.h); the writer keeps every text as UTF-16 until a
// stream gets it. A console shows it as it
// is whatever the console's code page; a redirected stream gets code page
// 936, what it can write of the text, or after --utf8 the whole text in
// UTF-8. With --json stdout gets one JSON object instead, the text exact
// in \u escapes. -q drops the notes and the progress, never the results;
// with --json only errors are said.
enum OutputMode { OUTPUT_TEXT, OUTPUT_QUIET, OUTPUT_JSON };
extern OutputMode g_outputMode;
// From now on a redirected stdout and stderr get UTF-8, not code page 936
// (--utf8).
void UseUtf8Output(void);
void PrintResult(const char *format, ...) PRINTF_LIKE(1, 2);
// A message of work done.
void PrintNote(const char *format, ...) PRINTF_LIKE(1, 2);
// An error, said in every mode and kept for the JSON object.
void PrintMessage(const char *format, ...) PRINTF_LIKE(1, 2);
void PrintMessage(const WCHAR *format, ...);
// A failure, said in every mode and kept for the JSON object with its
// code: the catalogue's text `id` with the arguments of its conversions.
void PrintMessage(TextId id, ...);
// A failure whose text is made of more than its entry (a difference, a
// cause after it): said as `format` has it, with the code of `id`.
void PrintFailure(TextId id, const char *format, ...) PRINTF_LIKE(2, 3);
// A failure for the JSON object only, already said in the results.
void RecordFailure(TextId id, const char *format, ...) PRINTF_LIKE(2, 3);
// A line on stderr in every mode, kept nowhere: with --json, what the
// text output says on stdout of a failure, for whoever reads the console
// while stdout goes to a log.
void PrintAside(const char *format, ...) PRINTF_LIKE(1, 2);
// The text with every character a reader cannot see (controls, NUL, a
// byte order mark, a no-break space, zero-width ones) shown as <U+FEFF>.
std::wstring ShowInvisible(const std::wstring &text);
// A catalogue text as said, with the entry it was made from: a failure
// that one routine words and another says.
struct Message {
    TextId id;
    std::wstring text;
};
// The catalogue's text `id` with the arguments of its conversions.
Message MessageOf(TextId id, ...);
// The JSON object's fields past "command", "chip" and "ok", in the order
// added; nothing outside --json. Values in hexadecimal are strings, as the
// text output shows them.
void JsonString(const char *key, const char *format, ...) PRINTF_LIKE(2, 3);
void JsonNumber(const char *key, double number);
void JsonBool(const char *key, bool value);
void JsonRaw(const char *key, const std::string &json);  // an array or object already made
// `text` as a JSON string of ASCII, quotes included: everything past
// printable ASCII as \u escapes of its UTF-16.
std::string JsonQuoted(const std::wstring &text);
// The object, on one line: "chip" null when negative, "seconds" when not
// negative, "error", "code" and "exit" when the command failed. The code
// is the first failure's (the one the others follow from); "usage" for
// every usage error.
void PrintJsonObject(const char *command, long chip, int exitCode, double seconds);
// A new command's outcome: no fields and no errors yet.
void StartOutcome(void);
// The errors said since, "; " between them, and the first one's code
// ("" when none carried one).
const std::wstring &ErrorsSaid(void);
const std::string &CodeSaid(void);
// A failure said before, kept with its code for the JSON object only.
void KeepFailure(const std::string &code, const std::wstring &text);
// A run file's commands begin their objects with "line":N; 0 for none.
void SetJsonLine(int line);
// Progress of long work on stderr, only when stderr is a console.
void StartProgress(const WCHAR *label);
void ShowProgress(ULONG done, ULONG total);
void EndProgress(void);

// The whole list, or the lines of the commands named `name` (and `action`).
void PrintHelpFor(const WCHAR *name, const WCHAR *action);
void PrintVersion(void);

// The commands, by their groups.
bool ParseIoAccess(Request &request);
int RunIoRead(const Request &request, const ChipOpening &opening);
int RunIoWrite(const Request &request, const ChipOpening &opening);
bool ParseConfigAccess(Request &request);
int RunConfigRead(const Request &request, const ChipOpening &opening);
int RunConfigWrite(const Request &request, const ChipOpening &opening);
int RunConfigDump(const Request &request, const ChipOpening &opening);

bool ParseEepromAccess(Request &request);
int RunEepromRead(const Request &request, const ChipOpening &opening);
int RunEepromWrite(const Request &request, const ChipOpening &opening);
bool ParseFileArgument(Request &request);
bool ParseOutputFile(Request &request);
bool ParseOptionalFile(Request &request);
bool ParseEepromDump(Request &request);
bool ParseEepromFile(Request &request);
int RunEepromDump(const Request &request, const ChipOpening &opening);
int RunEepromLoad(const Request &request, const ChipOpening &opening);
int RunEepromVerify(const Request &request, const ChipOpening &opening);
bool ParseNothing(Request &request);
int RunIdentityShow(const Request &request, const ChipOpening &opening);
bool ParseIdentity(Request &request);
int RunIdentityWrite(const Request &request, const ChipOpening &opening);

// What answered the flash's identification, `answer` its 4 bytes (zeros
// when the exchange failed): the 25VF512, nothing (no exchange, or the
// lines undriven, FF), or another part.
enum FlashAnswer { FLASH_ANSWER_25VF512, FLASH_ANSWER_NONE, FLASH_ANSWER_OTHER };
FlashAnswer AskFlashId(const Chip &chip, UCHAR *answer);

bool ParseSpiSet(Request &request);
int RunSpiSet(const Request &request, const ChipOpening &opening);
int RunFlashId(const Request &request, const ChipOpening &opening);
bool ParseFlashRead(Request &request);
bool ParseFlashWrite(Request &request);
bool ParseFlashFile(Request &request);
int RunFlashRead(const Request &request, const ChipOpening &opening);
int RunFlashErase(const Request &request, const ChipOpening &opening);
int RunFlashWrite(const Request &request, const ChipOpening &opening);
int RunFlashVerify(const Request &request, const ChipOpening &opening);

int RunInfo(const Request &request, const ChipOpening &opening);
bool ParseInterruptCount(Request &request);
int RunInterrupt(const Request &request, const ChipOpening &opening);
int RunSelftest(const Request &request, const ChipOpening &opening);
// run FILE|-: the commands of a file, a line each, in one process (main.cpp
// runs it without opening a chip of its own).
bool ParseRunFile(Request &request);
int RunFile(const Request &request, const ChipOpening &opening);
// The chip run's own object names: the line's it stopped at, else `runChip`.
long ChipOfRunOutcome(long runChip);
// A line's input file read as its command reads it, and let go; false
// after saying why it cannot be used (run checks every line's first).
bool FlashFileFits(const Request &request);
bool EepromFileFits(const Request &request);
bool IdentityImageFileFits(const Request &request);

// main.cpp: the device library checked once a process, and each chip
// opened at its first command and kept open until CloseChips.
// EXIT_DONE, or EXIT_NO_LIBRARY after saying why (with --hardware also the
// simulated board).
int PrepareLibrary(bool hardware);
// Runs the command on its chip, opened first when it is not yet, with the
// calls it asks that were not made yet; the exit code.
int RunOnChip(const Request &request);
// Closes every chip opened; EXIT_FAILED after a close that failed.
int CloseChips(void);
// The command's name as its JSON object gives it: "flash write".
std::string CommandName(const CommandForm &command);
// The performance counter in seconds.
double SecondsNow(void);

// Shared by the commands.
// TEXT_WRITE_DONE or TEXT_WRITE_FAILED, "written" in JSON, and the exit code.
int SayWriteOutcome(bool written);
// The name of a VALUE argument in its usage error (the usage texts' own).
#define ARGUMENT_DATA Text(TEXT_ARGUMENT_DATA)
// Says `doneText` or `failedText` as `done` is, and `done` in JSON as
// `key`, so that a later failure (the close) stands beside what was done;
// the exit code.
int SayOutcome(bool done, const char *key, TextId doneText, TextId failedText);
// Fails the command (after the message) when the open found no I/O base.
bool RequireIoBase(const ChipOpening &opening);
// The configuration header's five ids; false when a read failed.
bool ReadHeaderIdentity(const Chip &chip, BusIdentity *identity);
// "LABEL VALUE" on stdout, "label":"VALUE" in JSON.
void ShowNamed(const char *label, const char *format, ...) PRINTF_LIKE(2, 3);
// The five ids, a line each ("VID 1A2B"); in JSON only for `ShowIdentityInJson`.
void ShowIdentity(const BusIdentity &identity);
void ShowIdentityInJson(const BusIdentity &identity);
// A read-back's difference in JSON: the first differing address of
// `digits` digits, the bytes expected and found, how many differ.
void JsonDifference(const ByteDifference &difference, int digits);
// Cells `first` to `first + count - 1` (of a memory of at most 256) as
// rows of 16 under a header of the columns, each row after its address
// ("10: 01 00 ..."), a cell outside them left blank; with `withText` each
// row's bytes as text after them (0x20 to 0x7E as themselves, any other
// byte '.'). "data", their hex digits, in JSON.
void PrintByteTable(const UCHAR *bytes, ULONG first, ULONG count, bool withText);
// "-", the standard input or output as a file of raw bytes.
bool IsStandardStream(const WCHAR *file);
// "TEXT: FILE: the system's reason for `error`" (no reason for NO_ERROR),
// with the code of the text's entry.
void SayFileFailure(const Message &failure, const WCHAR *file, DWORD error);
// Loads an image file, or standard input for "-", under the size rules:
// neither empty nor larger than `largest` (`tooLarge` says that); saying
// why not, null then. `size` is the file's, also of a file refused,
// FILE_SIZE_UNKNOWN when there is none to tell.
UCHAR *LoadImageOrSay(const WCHAR *file, DWORD largest, const Message &tooLarge, DWORD *size);
#define FILE_SIZE_UNKNOWN INVALID_FILE_SIZE
// "file" and "bytes" in JSON, bytes null for FILE_SIZE_UNKNOWN.
void JsonFile(const WCHAR *file, DWORD size);
// --offset and --length checked against a memory of `partSize` bytes:
// request.offset (0 without it) and request.length (without --length the
// rest of the memory from the offset); false after the usage error. A
// range is never empty and never reaches past the memory's end.
bool ParseRange(Request &request, ULONG partSize);
// True when --offset or --length was given.
bool RangeGiven(const Request &request);
// The image file of a command that writes or compares a range: without
// one as LoadImageOrSay loads it; with --length exactly that many bytes,
// else at most as many as the memory holds from the offset. Null after
// saying why.
UCHAR *LoadRangeImageOrSay(const Request &request, ULONG partSize, const Message &tooLarge, DWORD *size);
// "offset" and "length" in JSON, `digits` hex digits each, when a range was given.
void JsonRange(const Request &request, ULONG length, int digits);
// True when `file` can be saved to (standard output can); else false
// after saying why.
bool SaveTargetUsableOrSay(const WCHAR *file);
// Saves the bytes to a file, replaced only whole, or to standard output
// for "-"; false after the failure was said.
bool SaveImageOrSay(const WCHAR *file, const UCHAR *bytes, DWORD size);

#endif

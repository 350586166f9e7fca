// qz573.exe against the simulated board: a board with chips 0 and 3 whose
// memories persist in the test's folder, the command run through pipes,
// and the library calls it made between its open and its close.
#ifndef PROBE573_TESTS_CLI_FIXTURE_H
#define PROBE573_TESTS_CLI_FIXTURE_H

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_run.h"

namespace probe_test {

// The board file (chips 0 and 3, state_dir the test's folder, `more` after
// [board]'s keys), then the command line `line` ("{dir}" stands for the
// test's folder; UTF-8).
ConsoleRun RunOnBoard(const std::string &line, const std::string &more = "");

// The calls the command made past the open sequence (the open, then those
// of 打开设备's calls the command asks for) and before the close; fails the
// test when the trace does not begin with the open of `chip` and end with
// its close.
std::vector<std::string> CommandCalls(int chip = 0);

// The chip's flash as the board keeps it in the test's folder, and laying it out.
std::string FlashFile(int chip = 0);
std::string ReadFlash(int chip = 0);
void WriteFlash(const std::string &bytes, int chip = 0);

// The test's folder as the board leaves it (the board file, the trace, the
// memories and state of chips 0 and 3) with `more`, sorted.
std::vector<std::string> BoardFolderWith(std::vector<std::string> more);

// `text` with "{library}" replaced by the lines by which info names the
// simulator's library beside qz573.exe (its path, simulated_board yes).
std::string ExpectedOut(const std::string &text);
// selftest's first line for that library.
std::string SelftestLibraryLine();

// The source tree's file at `relative` ("README.md", "demo/QZ573SIM.INI"),
// as a Windows path.
std::string SourceFile(const std::string &relative);

// A stream's text with its lines ended by LF instead of CR LF.
std::string WithoutCr(const std::string &text);

// The system's text for `error` in UTF-8, as the programs have it from
// FormatMessageW (in the language of the face here when the system has
// it, else in the system's), without its line end.
std::string SystemReason(unsigned long error);

// UTF-8 as the text of a JSON string of ASCII: quotes and backslashes
// escaped, everything past printable ASCII as \u escapes of its UTF-16.
std::string JsonText(const std::string &utf8);

// The programs' turns at chip `chip`'s EEPROM (the machine's named mutex),
// as another program takes them; null when it cannot be had.
HANDLE EepromTurnsOf(unsigned long chip);

}  // namespace probe_test

#endif

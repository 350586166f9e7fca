// The shipped PROBE573.EXE started as a user starts it, in a process of its
// own, and worked from outside through its windows.
#ifndef PROBE573_TESTS_PROGRAM_RUN_H
#define PROBE573_TESTS_PROGRAM_RUN_H

#include <windows.h>

#include <string>
#include <vector>

#include "win_text.h"

namespace probe_test {

class ProgramRun {
public:
    ~ProgramRun();
    // Starts `exe` with `folder` as its current directory. The environment
    // (QZ573SIM_BOARD among it) is this process's.
    bool Start(const std::string &exe, const std::string &folder);
    // Writes the board file (UseBoard), starts the shipped PROBE573.EXE
    // (beside the simulator's DLL) with `folder` as its current directory,
    // the exe's own by default, and waits for its main window; with
    // `openChip` also opens chip 0. Returns the main window, null when it
    // did not come up (or the chip did not open).
    HWND StartShipped(const std::string &boardIni, bool openChip, const std::string &folder = "");
    DWORD ProcessId() const { return info_.dwProcessId; }

    // Visible top-level windows of the process.
    std::vector<HWND> Windows() const;
    // Waits for the main window, whatever its face's caption: the top-level
    // window with the Open device button; null on time-out.
    HWND WaitForMainWindow(DWORD ms = 20000) const;
    // Waits for a visible top-level dialog whose caption is `captionUtf8`.
    HWND WaitForWindow(const std::string &captionUtf8, DWORD ms = 20000) const;
    // Waits for a message box of the process; null on time-out.
    HWND WaitForBox(DWORD ms = 20000) const;
    // Waits for a message box, reads it and presses OK.
    MessageBoxInfo ExpectBox(DWORD ms = 20000) const;
    bool HasBox() const;
    // Waits for the process to end; its exit code, or -1 on time-out.
    long WaitForExit(DWORD ms = 20000);
    void Kill();

    // Input through posted messages, as the window manager would deliver it.
    static void Click(HWND dialog, int id);
    static void Type(HWND dialog, int id, const std::string &characters);
    // Waits until the item's text (UTF-8) equals `expected`.
    static bool WaitForText(HWND dialog, int id, const std::string &expected, DWORD ms = 20000);

private:
    PROCESS_INFORMATION info_ = {};
};

// Remembers `name` as this user's choice of face (the value PROBE573's
// system menu stores), or forgets the choice when `name` is null.
void RememberFace(const wchar_t *name);

// <build>/bin/PROBE573.EXE, beside the simulator's QZ573DLL.DLL.
std::string ShippedExe();

// <build>/bin/QZ573DLL.DLL, the simulator's library.
std::string SimulatorLibrary();

// A QZ573DLL.DLL that exports only the two version functions, in a folder
// of its own.
std::string PartialLibrary();

// A full QZ573DLL.DLL that is not the simulated board to the programs (the
// simulator without its test interface) with a version record, 2.3.0.17,
// in a folder of its own: the maker's library as far as a test can tell.
std::string StandInLibrary();

// Copies `exe` into TestDir()\\program, a folder of its own, with `library`
// beside it as QZ573DLL.DLL unless it is empty; the copy's path, empty when
// a copy failed.
std::string CopyProgramApart(const std::string &exe, const std::string &library = "");

// Copies a file; false on failure.
bool CopyFileTo(const std::string &from, const std::string &to);

}  // namespace probe_test

#endif

// Starting a program in a process of its own and waiting for its end: the
// one way the tests and the benchmark driver start PROBE573.EXE, qz573.exe
// and the other programs they run. Needs only win_text.cpp besides the
// system, so the driver links it without GoogleTest.
#ifndef PROBE573_TESTS_PROCESS_START_H
#define PROBE573_TESTS_PROCESS_START_H

#include <windows.h>

#include <string>
#include <vector>

namespace probe_test {

// One argument quoted so that CommandLineToArgvW, and the C runtime's argv,
// read it back as it is.
std::wstring QuotedArgument(const std::wstring &argument);

struct ProgramStart {
    std::vector<std::string> arguments;  // UTF-8, each reaching the program unchanged
    std::string folder;                  // its current folder (UTF-8); empty: this process's
    // Its standard handles, inherited by it; when none is given it has its
    // own (those of its console, when it has one).
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE error = nullptr;
    DWORD flags = 0;  // CREATE_NO_WINDOW, CREATE_NEW_CONSOLE, ...
};

// Starts `exe` (UTF-8) as `how` says; false when it could not be started.
// The environment is this process's (QZ573SIM_BOARD among it).
bool StartProgram(const std::string &exe, const ProgramStart &how, PROCESS_INFORMATION *info);

// Why this thread's last StartProgram failed, in a few lines for a test's
// failure message: the program, the system's error, and the last lines of
// Wine's log of this run (scripts/wine-run.sh names it in PROBE_WINE_LOG),
// where the loader says why the process did not come up.
std::string LastStartFailure();

// Waits up to `ms` for the process to end, and ends it when it has not;
// its exit code, or -1 when it had to be ended (or never started). Closes
// its handles and clears `info`.
long EndProgram(PROCESS_INFORMATION *info, unsigned long ms);

}  // namespace probe_test

#endif

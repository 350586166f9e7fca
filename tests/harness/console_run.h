// The shipped qz573.exe run as a script runs it: arguments in, stdout and
// stderr through pipes (redirected, so no progress and the texts' bytes as
// the program writes them), the exit code out.
#ifndef PROBE573_TESTS_CONSOLE_RUN_H
#define PROBE573_TESTS_CONSOLE_RUN_H

#include <string>
#include <vector>

namespace probe_test {

struct ConsoleRun {
    long exitCode = -1;  // -1: it did not start, or did not end in time (the test has failed, saying which)
    std::string out;     // UTF-8, from the code page 936 bytes written
    std::string err;
    std::string rawErr;  // the bytes as written
    std::string rawOut;
};

// <build>/bin/qz573.exe, beside the simulator's QZ573DLL.DLL.
std::string ConsoleExe();

// Runs `exe` with `arguments` (UTF-8, passed as UTF-16, each quoted so
// that the program's arguments hold it unchanged) in `folder`, with this
// process's environment (QZ573SIM_BOARD among it).
ConsoleRun RunConsole(const std::vector<std::string> &arguments, const std::string &exe = ConsoleExe(),
                      const std::string &folder = "", unsigned long ms = 60000);

// The same with `input` as all of its standard input.
ConsoleRun RunConsoleWithInput(const std::vector<std::string> &arguments, const std::string &input);

// Runs qz573.exe with this process's console (AllocConsole) as its
// standard streams, in `folder`; its exit code, -1 when it did not end.
long RunInThisConsole(const std::vector<std::string> &arguments, const std::string &folder);

// "a b c" split at blanks, for tables of command lines.
std::vector<std::string> Words(const std::string &line);

}  // namespace probe_test

#endif

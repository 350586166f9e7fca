/*
 * Runs a console program as a child process and collects its exit code and what it wrote. The
 * redirected runs go through Run, which makes the pipes, starts the child with StartProgram,
 * drains both outputs on threads while it waits, and ends the child through EndProgram.
 * RunInThisConsole instead gives the child the console itself and keeps only the exit code.
 */
#include "console_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "process_start.h"
#include "test_board.h"
#include "win_text.h"

namespace probe_test {

std::string ConsoleExe() { return BinDir() + "\\qz573.exe"; }

// Any run of whitespace separates: "a  b" gives two words, an empty line none.
std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

static std::string ReadAll(HANDLE pipe)
{
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    // ReadFile fails once every write end of the pipe is closed and the bytes are read, which ends
    // the loop.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

// `input`, when given, is all of standard input, through a pipe.
static ConsoleRun Run(const std::vector<std::string> &arguments, const std::string &exe, const std::string &folder,
                      unsigned long ms, const std::string *input)
{
    ConsoleRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0) || !CreatePipe(&errRead, &errWrite, &inherit, 0))
        return run;
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE inRead = GetStdHandle(STD_INPUT_HANDLE), inWrite = INVALID_HANDLE_VALUE;
    if (input) {
        if (!CreatePipe(&inRead, &inWrite, &inherit, 0))
            return run;
        // If the child inherited this write end too, its own copy would hold the pipe open and it
        // would never see the end of its input.
        SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    }

    PROCESS_INFORMATION info = {};
    bool started = StartProgram(exe, {arguments, folder, inRead, outWrite, errWrite, CREATE_NO_WINDOW}, &info);
    // The child has its own copies now. While these stayed open, ReadAll would go on waiting for
    // more output even after the child's exit.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (input)
        CloseHandle(inRead);
    if (started) {
        std::string out, err;
        // Both outputs are drained while this thread waits: a child that fills a pipe nobody reads
        // would block and run into the time limit.
        std::thread outReader([&] { out = ReadAll(outRead); });
        std::thread errReader([&] { err = ReadAll(errRead); });
        std::thread inWriter([&] {
            DWORD written = 0;
            if (input && !input->empty())
                WriteFile(inWrite, input->data(), (DWORD)input->size(), &written, nullptr);
            if (input)
                CloseHandle(inWrite);  // the end of the input
        });
        // A command that hangs is ended, which closes its pipes.
        bool ended = WaitForSingleObject(info.hProcess, ms) == WAIT_OBJECT_0;
        // No further wait: an ended child gives its exit code, a hung one is terminated and gives
        // -1.
        run.exitCode = EndProgram(&info, 0);
        if (!ended)
            ADD_FAILURE() << exe << " did not end within " << ms << " ms and was ended";
        outReader.join();
        errReader.join();
        inWriter.join();
        run.out = Utf8FromGbk(out);
        run.err = Utf8FromGbk(err);
        run.rawErr = err;
        run.rawOut = out;
    } else {
        ADD_FAILURE() << LastStartFailure();
        if (input)
            CloseHandle(inWrite);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

ConsoleRun RunConsole(const std::vector<std::string> &arguments, const std::string &exe,
                      const std::string &folder, unsigned long ms)
{
    return Run(arguments, exe, folder, ms, nullptr);
}

long RunInThisConsole(const std::vector<std::string> &arguments, const std::string &folder)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE keyboard = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, OPEN_EXISTING, 0, nullptr);
    PROCESS_INFORMATION info = {};
    long code = -1;
    if (screen != INVALID_HANDLE_VALUE) {
        if (StartProgram(ConsoleExe(), {arguments, folder, keyboard, screen, screen, 0}, &info))
            code = EndProgram(&info, 60000);
        else
            ADD_FAILURE() << LastStartFailure();
    }
    if (keyboard != INVALID_HANDLE_VALUE)
        CloseHandle(keyboard);
    if (screen != INVALID_HANDLE_VALUE)
        CloseHandle(screen);
    return code;
}

ConsoleRun RunConsoleWithInput(const std::vector<std::string> &arguments, const std::string &input)
{
    // An empty `input` still gets a pipe, closed unwritten, so the program meets the end of its
    // input at once; RunConsole's null leaves it this process's standard input.
    return Run(arguments, ConsoleExe(), "", 60000, &input);
}

}  // namespace probe_test

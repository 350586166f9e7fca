#include "console_run.h"

#include <windows.h>

#include <sstream>
#include <thread>

#include "test_board.h"
#include "win_text.h"

namespace probe_test {

std::string ConsoleExe() { return BinDir() + "\\qz573.exe"; }

std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// One argument quoted so that CommandLineToArgvW, and the C runtime's argv,
// read it back as it is: backslashes are literal except before a quote,
// where each is doubled (and the quote itself escaped), as they are before
// the closing quote. Quoted in UTF-16, so that a trail byte 0x5C of a
// double-byte character is never taken for a backslash.
static std::wstring QuotedArgument(const std::wstring &argument)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L'"';
}

static std::string ReadAll(HANDLE pipe)
{
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

// Starts `exe` with `arguments` in `folder` and the standard handles given
// (inherited).
static bool Start(const std::vector<std::string> &arguments, const std::string &exe, const std::string &folder,
                  HANDLE input, HANDLE output, HANDLE error, DWORD flags, PROCESS_INFORMATION *info)
{
    std::wstring commandLine = QuotedArgument(WideFromUtf8(exe));
    for (const std::string &argument : arguments)
        commandLine += L" " + QuotedArgument(WideFromUtf8(argument));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    std::wstring wideExe = WideFromUtf8(exe), wideFolder = WideFromUtf8(folder);
    return CreateProcessW(wideExe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, flags, nullptr,
                          folder.empty() ? nullptr : wideFolder.c_str(), &startup, info) != FALSE;
}

// Waits for the process to end, ending it after `ms`; its exit code, or -1
// when it had to be ended. Closes its handles.
static long EndOf(PROCESS_INFORMATION *info, unsigned long ms)
{
    long code = -1;
    if (WaitForSingleObject(info->hProcess, ms) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(info->hProcess, &exitCode);
        code = (long)exitCode;
    } else {
        TerminateProcess(info->hProcess, 255);
        WaitForSingleObject(info->hProcess, 5000);
    }
    CloseHandle(info->hProcess);
    CloseHandle(info->hThread);
    *info = {};
    return code;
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
        SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    }

    PROCESS_INFORMATION info = {};
    bool started = Start(arguments, exe, folder, inRead, outWrite, errWrite, CREATE_NO_WINDOW, &info);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (input)
        CloseHandle(inRead);
    if (started) {
        std::string out, err;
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
        run.exitCode = EndOf(&info, ms);
        outReader.join();
        errReader.join();
        inWriter.join();
        run.out = Utf8FromGbk(out);
        run.err = Utf8FromGbk(err);
        run.rawErr = err;
        run.rawOut = out;
    } else if (input) {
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
    if (screen != INVALID_HANDLE_VALUE && Start(arguments, ConsoleExe(), folder, keyboard, screen, screen, 0, &info))
        code = EndOf(&info, 60000);
    if (keyboard != INVALID_HANDLE_VALUE)
        CloseHandle(keyboard);
    if (screen != INVALID_HANDLE_VALUE)
        CloseHandle(screen);
    return code;
}

ConsoleRun RunConsoleWithInput(const std::vector<std::string> &arguments, const std::string &input)
{
    return Run(arguments, ConsoleExe(), "", 60000, &input);
}

}  // namespace probe_test

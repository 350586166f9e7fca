#include "process_start.h"

#include "win_text.h"

namespace probe_test {

// Backslashes are literal except before a quote, where each is doubled
// (and the quote itself escaped), as they are before the closing quote.
// Quoted in UTF-16, so that a trail byte 0x5C of a double-byte character
// is never taken for a backslash.
std::wstring QuotedArgument(const std::wstring &argument)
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

bool StartProgram(const std::string &exe, const ProgramStart &how, PROCESS_INFORMATION *info)
{
    std::wstring wideExe = WideFromUtf8(exe), wideFolder = WideFromUtf8(how.folder);
    std::wstring commandLine = QuotedArgument(wideExe);
    for (const std::string &argument : how.arguments)
        commandLine += L" " + QuotedArgument(WideFromUtf8(argument));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    const bool handles = how.input || how.output || how.error;
    if (handles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = how.input;
        startup.hStdOutput = how.output;
        startup.hStdError = how.error;
    }
    return CreateProcessW(wideExe.c_str(), &commandLine[0], nullptr, nullptr, handles ? TRUE : FALSE, how.flags,
                          nullptr, how.folder.empty() ? nullptr : wideFolder.c_str(), &startup, info) != FALSE;
}

long EndProgram(PROCESS_INFORMATION *info, unsigned long ms)
{
    if (!info->hProcess)
        return -1;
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

}  // namespace probe_test

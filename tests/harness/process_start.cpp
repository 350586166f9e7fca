/*
 * Starts a child process from UTF-8 strings, explains a failed start, and ends the child.
 * StartProgram builds one quoted command line and fills in the caller's PROCESS_INFORMATION, which
 * owns two handles until EndProgram closes them. A failure is put into words at once and kept per
 * thread, so LastStartFailure must be called on the thread that tried the start, before its next
 * try.
 */
#include "process_start.h"

#include "win_text.h"

namespace probe_test {

static thread_local std::string t_lastStartFailure;

// The last `bytes` of a file that another process may still be writing.
static std::string FileTail(const std::wstring &path, DWORD bytes)
{
    // Sharing all three ways lets the open succeed while another process holds the log open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    LARGE_INTEGER size = {};
    GetFileSizeEx(file, &size);
    LARGE_INTEGER from = {};
    // A file of 5000 bytes is read from 2952 on when 2048 are asked for; a shorter one from its
    // start.
    from.QuadPart = size.QuadPart > bytes ? size.QuadPart - bytes : 0;
    SetFilePointerEx(file, from, nullptr, FILE_BEGIN);
    std::string tail(bytes, '\0');
    DWORD got = 0;
    ReadFile(file, &tail[0], bytes, &got, nullptr);
    CloseHandle(file);
    tail.resize(got);
    return tail;
}

static std::string StartFailure(const std::wstring &exe, DWORD error)
{
    wchar_t *reason = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), (wchar_t *)&reason, 0, nullptr);
    std::string text = Utf8FromWide(exe) + " could not be started: error " + std::to_string(error);
    if (reason) {
        std::string why = Utf8FromWide(reason);
        LocalFree(reason);
        while (!why.empty() && (why.back() == '\r' || why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        text += " (" + why + ")";
    }
    // The log is a Unix path; drive Z: is the root of the file system.
    wchar_t unixLog[MAX_PATH] = L"";
    DWORD length = GetEnvironmentVariableW(L"PROBE_WINE_LOG", unixLog, MAX_PATH);
    // The length is 0 when the variable is unset, and the size needed when the buffer is too
    // small; both leave the log out.
    if (length > 0 && length < MAX_PATH) {
        std::wstring log = std::wstring(L"Z:") + unixLog;
        for (wchar_t &c : log)
            if (c == L'/')
                c = L'\\';
        std::string tail = FileTail(log, 2048);
        size_t firstLine = tail.find('\n');
        // A full 2048 bytes probably begin in the middle of a line, so that first piece is
        // dropped. A shorter tail is the whole file and stays as it is.
        if (firstLine != std::string::npos && tail.size() == 2048)
            tail.erase(0, firstLine + 1);
        text += "\nthe last lines of Wine's log (" + Utf8FromWide(unixLog) + "):\n" + tail;
    }
    return text;
}

std::string LastStartFailure() { return t_lastStartFailure; }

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
        // Backslashes are held back until the next character decides: one before a quote becomes 2
        // * 1 + 1 = 3 and then the quote, one before a letter stays one.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    // Without the doubling, a folder ending in a backslash would escape the closing quote and
    // swallow the next argument.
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
    // One handle given replaces all three, and turns on inheritance for every inheritable handle
    // of this process.
    const bool handles = how.input || how.output || how.error;
    if (handles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = how.input;
        startup.hStdOutput = how.output;
        startup.hStdError = how.error;
    }
    // CreateProcessW may write into the command line, so it gets the string's own buffer, not a
    // constant.
    if (CreateProcessW(wideExe.c_str(), &commandLine[0], nullptr, nullptr, handles ? TRUE : FALSE, how.flags, nullptr,
                       how.folder.empty() ? nullptr : wideFolder.c_str(), &startup, info)) {
        t_lastStartFailure.clear();
        return true;
    }
    t_lastStartFailure = StartFailure(wideExe, GetLastError());
    return false;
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
        // Termination is asynchronous: the wait gives the process time to be gone. The code stays
        // -1, not the 255 set here.
        WaitForSingleObject(info->hProcess, 5000);
    }
    CloseHandle(info->hProcess);
    CloseHandle(info->hThread);
    *info = {};
    return code;
}

}  // namespace probe_test

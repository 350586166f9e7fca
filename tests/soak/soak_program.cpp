/*
 * Starts a program as a child process, finds its windows by polling, ends it, and turns a growing
 * trace file into lists of calls. Launch fills info_, on which the other process methods rest:
 * while its process handle is null they report nothing running, no windows and exit code -1. Start
 * adds the wait for the main window, whose handle Answers and Sync need. TraceReader::Poll reads
 * what was appended since the last Poll and sorts the parsed calls by thread into ui and irq,
 * where they gather until the caller clears them.
 */
#include "soak_program.h"

#include "file_dialog.h"
#include "win_text.h"

namespace soak {

using probe_test::IsFileDialog;
using probe_test::IsMessageBox;
using probe_test::WaitUntil;
using probe_test::WindowTextUtf8;

const DWORD kAnswerMs = 10000;

bool Program::Launch(const std::string &exe, const std::string &folder)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + exe + "\"";
    return CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &info_) != FALSE;
}

bool Program::Start(const std::string &exe, const std::string &folder)
{
    if (!Launch(exe, folder))
        return false;
    WaitUntil([&] {
        main = Window("PROBE573");
        return main != nullptr || !Running();
    }, 30000);
    if (main)
        threadId = GetWindowThreadProcessId(main, nullptr);
    return main != nullptr;
}

bool Program::Running() const
{
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Program::Answers() const
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result) != 0;
}

// Sent messages are taken before posted ones: the first round trip may
// come back before a click posted just before it is taken, the second
// cannot.
bool Program::Sync() const { return Answers() && Answers(); }

std::vector<HWND> Program::Windows() const
{
    return info_.hProcess ? probe_test::ProcessWindows(info_.dwProcessId) : std::vector<HWND>();
}

HWND Program::Window(const std::string &captionUtf8) const
{
    for (HWND window : Windows())
        if (!IsMessageBox(window) && !IsFileDialog(window) && WindowTextUtf8(window) == captionUtf8)
            return window;
    return nullptr;
}

HWND Program::Box() const
{
    for (HWND window : Windows())
        if (IsMessageBox(window))
            return window;
    return nullptr;
}

long Program::WaitForExit(DWORD ms)
{
    if (!info_.hProcess || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return (long)code;
}

// Clearing info_ makes a second call return at once, so an explicit Kill may be followed by the
// destructor's, and Running is false from then on. The handles are closed last because the wait
// still needs one.
void Program::Kill()
{
    if (!info_.hProcess)
        return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 255);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_ = {};
    main = nullptr;
}

// One line per call: "[irq: ]NAME(ARGS) = RESULT"; notes start with "#".
static bool ParseLine(const std::string &line, Call *call)
{
    if (line.empty() || line[0] == '#')
        return false;
    std::string text = line;
    call->irq = text.rfind("irq: ", 0) == 0;
    if (call->irq)
        text = text.substr(5);
    // The last " = " is taken, so one inside the arguments does no harm. "irq: QZ573mReadIoByte(0)
    // = 0x0" gives irq true, that name and ok false; for QZ573mOpenDevice 0x0 counts as success
    // and 0xffffffff as failure.
    size_t open = text.find('('), equals = text.rfind(" = ");
    if (open == std::string::npos || equals == std::string::npos)
        return false;
    call->name = text.substr(0, open);
    std::string result = text.substr(equals + 3);
    call->ok = call->name == "QZ573mOpenDevice" ? result != "0xffffffff" : result != "0x0";
    return true;
}

void TraceReader::Poll()
{
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)offset_;
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        offset_ += got;
        partial_.append(buffer, got);
    }
    CloseHandle(file);
    size_t start = 0, end;
    // Only lines ended by a newline are parsed. When "A(1) = 0x1\nB(" has arrived, A is stored and
    // "B(" stays in partial_ until a later Poll brings the rest.
    while ((end = partial_.find('\n', start)) != std::string::npos) {
        std::string line = partial_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Call call;
        if (ParseLine(line, &call))
            (call.irq ? irq : ui).push_back(call);
        start = end + 1;
    }
    partial_.erase(0, start);
}

}  // namespace soak

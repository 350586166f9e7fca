#include "real_keyboard.h"

#include <windows.h>

#include "test_board.h"
#include "win_text.h"

namespace probe_test {

// Wine's own call for the Unix name of a DOS path (null outside Wine).
static std::string UnixPath(const std::string &dosPath)
{
    typedef char *(CDECL * UnixName)(const WCHAR *);
    UnixName unixName =
        (UnixName)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (!unixName)
        return "";
    char *name = unixName(WideFromUtf8(dosPath).c_str());
    std::string path = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

int RealKeyboard::RunUnix(const std::string &command)
{
    // Wine starts a Unix program, but its handle cannot be waited for: the
    // command leaves its exit status in a file of the test's folder.
    static int runs;
    std::string status = TestDir() + "\\unix-" + std::to_string(++runs) + ".status";
    std::string unixStatus = UnixPath(status);
    if (unixStatus.empty())
        return -1;
    std::string line = "sh -c \"" + command + "; echo $? > '" + unixStatus + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA("Z:\\bin\\sh", &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    std::string text;
    WaitUntil([&] {
        text = FileExists(status) ? ReadFileBytes(status) : "";
        return text.find('\n') != std::string::npos;
    }, 20000);
    return text.empty() ? -1 : atoi(text.c_str());
}

// Without a window manager the X focus may stay PointerRoot: the keys then
// go to the X window under the pointer, which outside Wine's desktop (on a
// screen larger than it) is the root window, and at its corner one of
// Wine's 1x1 helper windows. Parked in the middle of the 1024x768 desktop
// the pointer is over one of Wine's windows, and Wine gives every key it
// receives to its active window.
bool RealKeyboard::Available() { return RunUnix("xdotool mousemove 512 384") == 0; }

bool RealKeyboard::Key(const std::string &keys)
{
    return RunUnix("xdotool key --delay 40 " + keys) == 0;
}

bool RealKeyboard::Type(const std::string &text)
{
    return RunUnix("xdotool type --delay 40 -- '" + text + "'") == 0;
}

}  // namespace probe_test

/*
 * Finds windows and reads their text, class, icon and owner, and converts text between UTF-16,
 * UTF-8 and code page 936. Window text is read as UTF-16 and handed out as UTF-8, except in
 * WindowTextAnsi, which keeps the raw bytes. IsMessageBox tells whether ReadMessageBox and PressOk
 * apply to a window, and WaitUntil is the polling loop for what another thread or process does in
 * its own time.
 */
#include "win_text.h"

#include <vector>

namespace probe_test {

static std::string BytesFrom(UINT codePage, const std::wstring &wide)
{
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (wide.empty())
        return {};
    // The first call only measures, the second fills. 信 is one wide character but three bytes in
    // UTF-8 and two in code page 936. With an explicit length no terminator is counted.
    int size = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::string Utf8FromWide(const std::wstring &wide) { return BytesFrom(CP_UTF8, wide); }

static std::wstring WideFrom(UINT codePage, const std::string &bytes)
{
    if (bytes.empty())
        return {};
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &wide[0], size);
    return wide;
}

std::wstring WideFromUtf8(const std::string &utf8) { return WideFrom(CP_UTF8, utf8); }

std::wstring WideFromGbk(const std::string &gbk) { return WideFrom(936, gbk); }

std::string Utf8FromGbk(const std::string &gbk) { return Utf8FromWide(WideFromGbk(gbk)); }

// Windows converts to and from UTF-16 only, so the way between two byte encodings leads through a
// wide string.
std::string GbkFromUtf8(const std::string &utf8) { return BytesFrom(936, WideFromUtf8(utf8)); }

// WM_GETTEXT itself, not GetWindowText: for a window of another process
// GetWindowText returns the caption the system keeps, which an edit
// control never updates.
std::string WindowTextUtf8(HWND window)
{
    LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // The size given to WM_GETTEXT includes the terminator, but the count it returns does not;
    // that count, not the buffer size, ends the string.
    std::vector<wchar_t> buffer(length + 2);
    LRESULT got = SendMessageW(window, WM_GETTEXT, buffer.size(), (LPARAM)buffer.data());
    return Utf8FromWide(std::wstring(buffer.data(), got));
}

std::string ItemTextUtf8(HWND dialog, int id)
{
    return WindowTextUtf8(GetDlgItem(dialog, id));
}

std::string WindowTextAnsi(HWND window)
{
    LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    // Two bytes for each unit of the reported length leave room for double-byte characters.
    std::vector<char> buffer(length * 2 + 2);
    LRESULT got = SendMessageA(window, WM_GETTEXT, buffer.size(), (LPARAM)buffer.data());
    return std::string(buffer.data(), got);
}

std::string ClassName(HWND window)
{
    // A class name longer than 63 characters is cut, which does not matter for short ones such as
    // #32770.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

static BOOL CALLBACK CollectWindow(HWND window, LPARAM list)
{
    ((std::vector<HWND> *)list)->push_back(window);
    return TRUE;
}

std::vector<HWND> ThreadWindows(DWORD threadId)
{
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectWindow, (LPARAM)&windows);
    return windows;
}

// An EnumWindows callback gets a single parameter, so the process to look for and the list to fill
// travel together.
struct WindowSearch {
    DWORD processId;
    std::vector<HWND> windows;
};

static BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM param)
{
    WindowSearch *search = (WindowSearch *)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window))
        search->windows.push_back(window);
    // TRUE keeps the enumeration going; FALSE would stop it at this window.
    return TRUE;
}

std::vector<HWND> ProcessWindows(DWORD processId)
{
    WindowSearch search{processId, {}};
    EnumWindows(CollectProcessWindow, (LPARAM)&search);
    return search.windows;
}

bool WaitUntil(const std::function<bool()> &condition, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. The condition is tested before the clock, so it runs at least once even with ms
        // 0.
        if (GetTickCount() - start > ms)
            return false;
        Sleep(5);
    }
    return true;
}

// Message boxes are dialogs (#32770) with the text static 0xFFFF and the
// icon static 0x440; none of the program's own dialogs has a 0x440 control.
static const int kBoxTextId = 0xFFFF;
static const int kBoxIconId = 0x440;

bool IsMessageBox(HWND window)
{
    // The icon control must exist even in a box that shows no icon; ReadMessageBox then finds a
    // null icon and reports kNone.
    return ClassName(window) == "#32770" && GetDlgItem(window, kBoxTextId) &&
           GetDlgItem(window, kBoxIconId) && !GetDlgItem(window, 0x480 /* file name edit */);
}

MessageBoxInfo ReadMessageBox(HWND box)
{
    MessageBoxInfo info;
    info.window = box;
    info.text = ItemTextUtf8(box, kBoxTextId);
    info.caption = WindowTextUtf8(box);
    info.owner = GetWindow(box, GW_OWNER);
    HICON icon = (HICON)SendDlgItemMessageA(box, kBoxIconId, STM_GETICON, 0, 0);
    // System icons are shared, so LoadIcon returns the same handle again and comparing handles is
    // enough to know the error icon.
    if (!icon)
        info.icon = MessageBoxInfo::kNone;
    else if (icon == LoadIcon(nullptr, IDI_HAND))
        info.icon = MessageBoxInfo::kError;
    else
        info.icon = MessageBoxInfo::kOther;
    return info;
}

void PressOk(HWND box)
{
    // Posted, so the call returns before the box has closed; a caller that needs it gone has to
    // wait, as ExpectBox does.
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

}  // namespace probe_test

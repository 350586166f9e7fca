/*
 * Drives the window program from outside, as a separate process. Start fills info_, the Wait
 * functions poll the process's windows until one matches or time runs out, and Click and Type post
 * messages to its controls. WaitForExit only looks at the process; the handles stay with the
 * object until Kill, which the destructor calls, so a test that stops early leaves no program
 * running.
 */
#include "program_run.h"

#include "core/face.h"
#include "face_text.h"
#include "process_start.h"
#include "test_board.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

namespace probe_test {

ProgramRun::~ProgramRun() { Kill(); }

bool ProgramRun::Start(const std::string &exe, const std::string &folder)
{
    ProgramStart how;
    how.folder = folder;
    if (StartProgram(exe, how, &info_))
        return true;
    ADD_FAILURE() << LastStartFailure();
    return false;
}

void RememberFace(const wchar_t *name)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, FACE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    // A null name removes the remembered choice. The size counts bytes with the terminating zero:
    // two letters take (2 + 1) * 2 = 6.
    if (name)
        RegSetValueExW(key, FACE_SETTINGS_VALUE, 0, REG_SZ, (const BYTE *)name,
                       (DWORD)((wcslen(name) + 1) * sizeof(wchar_t)));
    else
        RegDeleteValueW(key, FACE_SETTINGS_VALUE);
    RegCloseKey(key);
}

std::string ShippedExe() { return BinDir() + "\\PROBE573.EXE"; }

std::string SimulatorLibrary() { return BinDir() + "\\QZ573DLL.DLL"; }

std::string CopyProgramApart(const std::string &exe, const std::string &library)
{
    std::string folder = TestDir() + "\\program";
    MakeDirs(folder);
    // The part from the last backslash on is kept with the backslash, so `exe` must be a path that
    // has one.
    std::string copy = folder + exe.substr(exe.rfind('\\'));
    // An empty `library` copies the program alone, with no DLL beside it.
    if (!CopyFileTo(exe, copy) || (!library.empty() && !CopyFileTo(library, folder + "\\QZ573DLL.DLL")))
        return "";
    return copy;
}

std::string StandInLibrary() { return BinDir() + "\\..\\stand-in-library\\QZ573DLL.DLL"; }

std::string PartialLibrary() { return BinDir() + "\\..\\partial-library\\QZ573DLL.DLL"; }

HWND ProgramRun::StartShipped(const std::string &boardIni, bool openChip, const std::string &folder)
{
    // The board comes before the start, since the child takes its environment as it stands at that
    // moment.
    UseBoard(boardIni);
    if (!Start(ShippedExe(), folder.empty() ? BinDir() : folder))
        return nullptr;
    HWND main = WaitForMainWindow();
    if (!main || !openChip)
        return main;
    Click(main, IDC_OPEN_DEVICE);
    // Null also when the window came up but the status never showed the chip open.
    return WaitForText(main, IDC_STATUS, InFace(u8"设备0已经打开", "Device 0 is open.")) ? main : nullptr;
}

std::vector<HWND> ProgramRun::Windows() const
{
    return info_.hProcess ? ProcessWindows(info_.dwProcessId) : std::vector<HWND>();
}

HWND ProgramRun::WaitForMainWindow(DWORD ms) const
{
    HWND found = nullptr;
    UiSession::WaitFor([&] {
        // The main window is known by its open button, not by its caption, so the face shown does
        // not matter.
        for (HWND window : Windows())
            if (GetDlgItem(window, IDC_OPEN_DEVICE))
                found = window;
        return found != nullptr;
    }, ms);
    return found;
}

HWND ProgramRun::WaitForWindow(const std::string &captionUtf8, DWORD ms) const
{
    HWND found = nullptr;
    UiSession::WaitFor([&] {
        // Message boxes are passed over, as one may carry the same caption as the window sought.
        for (HWND window : Windows())
            if (!IsMessageBox(window) && WindowTextUtf8(window) == captionUtf8)
                found = window;
        return found != nullptr;
    }, ms);
    return found;
}

bool ProgramRun::HasBox() const
{
    for (HWND window : Windows())
        if (IsMessageBox(window))
            return true;
    return false;
}

HWND ProgramRun::WaitForBox(DWORD ms) const
{
    HWND box = nullptr;
    UiSession::WaitFor([&] {
        for (HWND window : Windows())
            if (IsMessageBox(window))
                box = window;
        return box != nullptr;
    }, ms);
    return box;
}

MessageBoxInfo ProgramRun::ExpectBox(DWORD ms) const
{
    HWND box = WaitForBox(ms);
    // On time-out the info is empty and no failure is added here; the caller's comparison of the
    // text shows it.
    if (!box)
        return {};
    MessageBoxInfo info = ReadMessageBox(box);
    PressOk(box);
    // Waiting until the box is gone keeps the next ExpectBox or HasBox from finding this one
    // again.
    UiSession::WaitFor([&] { return !IsWindow(box); }, ms);
    return info;
}

long ProgramRun::WaitForExit(DWORD ms)
{
    if (!info_.hProcess || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return (long)code;
}

void ProgramRun::Kill() { EndProgram(&info_, 0); }

void ProgramRun::Click(HWND dialog, int id)
{
    // Posted, not sent: a sent click would not return while the box it opens is up, and the test
    // could never answer that box.
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void ProgramRun::Type(HWND dialog, int id, const std::string &characters)
{
    HWND field = GetDlgItem(dialog, id);
    // Taken as unsigned, a byte above 0x7F is posted as it is, without sign extension.
    for (unsigned char c : characters)
        PostMessageA(field, WM_CHAR, c, 1);
}

bool ProgramRun::WaitForText(HWND dialog, int id, const std::string &expected, DWORD ms)
{
    return UiSession::WaitFor([&] { return ItemTextUtf8(dialog, id) == expected; }, ms);
}

bool CopyFileTo(const std::string &from, const std::string &to)
{
    // FALSE lets the copy replace a file already there.
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

}  // namespace probe_test

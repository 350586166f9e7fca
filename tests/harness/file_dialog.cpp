/*
 * Works a file dialog from outside: WaitForFileDialog finds it among a thread's windows,
 * ChooseFileName or CancelFileDialog ends it, and AnswerFileDialogBox deals with a box it puts up
 * over itself. Button clicks are posted rather than sent, so a click that opens a further modal
 * box does not hold up the caller. DisableFileDialogsFor stands apart and only writes a registry
 * setting.
 */
#include "file_dialog.h"

#include <commctrl.h>

#include <functional>
#include <vector>

#include "win_text.h"

namespace probe_test {

static const int kFileNameEdit = 0x480;   // edt1
static const int kFileNameCombo = 0x47C;  // cmb13

// Message boxes and ordinary dialogs have the class #32770 too, so one of the two name controls
// must be present as well.
bool IsFileDialog(HWND window)
{
    return ClassName(window) == "#32770" &&
           (GetDlgItem(window, kFileNameEdit) || GetDlgItem(window, kFileNameCombo));
}

HWND WaitForFileDialog(DWORD threadId, DWORD ms)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : ThreadWindows(threadId))
            if (IsWindowVisible(window) && IsFileDialog(window))
                found = window;
        return found != nullptr;
    }, ms);
    return found;
}

HWND FileNameField(HWND dialog)
{
    // The combo (a ComboBoxEx32 in the explorer style) holds the edit.
    HWND combo = GetDlgItem(dialog, kFileNameCombo);
    if (combo && IsWindowVisible(combo)) {
        // A ComboBoxEx32 keeps its edit inside an inner combo box, so it is asked for the handle;
        // a plain combo has the edit as a direct child.
        HWND edit = ClassName(combo) == "ComboBoxEx32"
                        ? (HWND)SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0)
                        : FindWindowExW(combo, nullptr, L"Edit", nullptr);
        if (edit)
            return edit;
    }
    return GetDlgItem(dialog, kFileNameEdit);
}

bool ChooseFileName(HWND dialog, const std::string &utf8)
{
    HWND field = FileNameField(dialog);
    if (!field)
        return false;
    // The whole name at once, as a paste: typed character by character it
    // races the field's own completion, which rewrites the text meanwhile.
    SendMessageW(field, WM_SETTEXT, 0, (LPARAM)WideFromUtf8(utf8).c_str());
    // Read back before OK is pressed, so a name the field altered or refused is reported and not
    // submitted.
    if (WindowTextUtf8(field) != utf8)
        return false;
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    return true;
}

void CancelFileDialog(HWND dialog)
{
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
}

MessageBoxInfo AnswerFileDialogBox(HWND dialog, int answer, DWORD ms)
{
    HWND found = nullptr;
    DWORD threadId = GetWindowThreadProcessId(dialog, nullptr);
    bool up = WaitUntil([&] {
        // The owner is compared as well, so another message box of the same thread is not answered
        // by mistake.
        for (HWND window : ThreadWindows(threadId))
            if (IsWindowVisible(window) && IsMessageBox(window) &&
                GetWindow(window, GW_OWNER) == dialog)
                found = window;
        return found != nullptr;
    }, ms);
    if (!up)
        return {};
    // Read before the click, which closes the box and takes its texts with it.
    MessageBoxInfo box = ReadMessageBox(found);
    PostMessageW(GetDlgItem(found, answer), BM_CLICK, 0, 0);
    return box;
}

bool DisableFileDialogsFor(const char *exe)
{
    std::string key = std::string("Software\\Wine\\AppDefaults\\") + exe + "\\DllOverrides";
    HKEY overrides;
    // RegCreateKeyExA opens the key when it already exists, so a repeated call works too.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides,
                        nullptr) != ERROR_SUCCESS)
        return false;
    bool set = RegSetValueExA(overrides, "comdlg32", 0, REG_SZ, (const BYTE *)"", 1) == ERROR_SUCCESS;
    RegCloseKey(overrides);
    return set;
}

}  // namespace probe_test

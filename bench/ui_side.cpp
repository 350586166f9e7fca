/*
 * Drives a program in another process through its windows and times single commands in
 * microseconds. A session starts with StartProbe, which finds the main window and its thread and
 * opens chip 0; the other calls rely on those handles. Erase, program and dump need the flash
 * dialog open, and a burn needs the identity dialog open. Preparation and closing are waited for
 * outside the timed span, and a failure comes back as false or a negative time.
 */
#include "bench/ui_side.h"

#include <stdio.h>

#include "bench/clock.h"
#include "bench/remote_ui.h"
#include "file_dialog.h"
#include "ui/resource_ids.h"
#include "win_text.h"

using probe_test::WideFromUtf8;

bool StartProbe(ProbeSession *session, const std::string &binDir, const std::string &workDir,
                const char *exe)
{
    session->exe = exe;
    if (!StartChild(&session->child, binDir + "\\" + exe, workDir))
        return Fail(("cannot start " + session->exe).c_str());
    DWORD processId = session->child.info.dwProcessId;
    // The look itself stores the handle, so session->main is set as soon as the wait succeeds.
    if (!WaitQuietly([&] { return (session->main = VisibleDialogOf(processId)) != nullptr; }))
        return Fail((session->exe + " showed no window").c_str());
    // Later searches for boxes and dialogs go by this thread, not by the process.
    session->uiThread = GetWindowThreadProcessId(session->main, nullptr);
    ClickItem(session->main, IDC_OPEN_DEVICE);
    // The status text is the sign that the open has finished; no command may be clicked before it.
    if (!WaitQuietly([&] {
            return probe_test::ItemTextUtf8(session->main, IDC_STATUS) == u8"设备0已经打开";
        }))
        return Fail(("chip 0 did not open in " + session->exe).c_str());
    return true;
}

bool OpenFlashDialog(ProbeSession *session)
{
    ClickItem(session->main, IDC_SPI_TEST);
    if (!WaitQuietly([&] {
            return (session->flash = WindowTitled(session->uiThread, L"SPI测试")) != nullptr;
        }))
        return Fail("the flash dialog did not open");
    Settle(session->flash);
    return true;
}

bool CloseFlashDialog(ProbeSession *session)
{
    // The handle is kept in a local because the session's copy is cleared before the wait, which
    // still has to ask about the old window.
    HWND flash = session->flash;
    ClickItem(flash, IDC_FLASH_EXIT);
    session->flash = nullptr;
    if (!WaitQuietly([&] { return !IsWindow(flash); }))
        return Fail("the flash dialog did not close");
    Settle(session->main);
    return true;
}

bool EndProbe(ProbeSession *session)
{
    // Posted, not sent: the call returns at once, and the wait for the end is left to EndChild.
    PostMessageW(session->main, WM_COMMAND, IDC_EXIT, 0);
    long code = EndChild(&session->child, kWaitMs);
    if (code != 1) {
        fprintf(stderr, "bench: %s ended with %ld, not 1\n", session->exe.c_str(), code);
        return false;
    }
    return true;
}

double UiErase(ProbeSession *session)
{
    double start = NowUs();
    ClickItem(session->flash, IDC_FLASH_ERASE);
    return TimeToBox(session->uiThread, start, session->flash, u8"擦除FLASH成功");
}

double UiProgram(ProbeSession *session, const std::string &imagePath)
{
    // The path is in the field before the clock starts, since SendMessageW returns only once the
    // text has been handled.
    SendMessageW(GetDlgItem(session->flash, IDC_FLASH_PATH), WM_SETTEXT, 0,
                 (LPARAM)WideFromUtf8(imagePath).c_str());
    double start = NowUs();
    ClickItem(session->flash, IDC_FLASH_WRITE);
    return TimeToBox(session->uiThread, start, session->flash, u8"写FLASH完成");
}

double UiDump(ProbeSession *session, const std::string &targetPath)
{
    ClickItem(session->flash, IDC_FLASH_READ);
    HWND save = probe_test::WaitForFileDialog(session->uiThread, kWaitMs);
    if (!save)
        return FailTime("the save dialog did not open");
    HWND field = probe_test::FileNameField(save);
    SendMessageW(field, WM_SETTEXT, 0, (LPARAM)WideFromUtf8(targetPath).c_str());
    // Reading the name back catches a field that did not take it, before OK could save under
    // another name.
    if (probe_test::WindowTextUtf8(field) != targetPath)
        return FailTime("the save dialog did not take the name");
    // The clock starts only here, so opening and filling the save dialog are not counted.
    double start = NowUs();
    ClickItem(save, IDOK);
    return TimeToBox(session->uiThread, start, session->flash, u8"读FLASH成功");
}

// A main-window button to the window it opens on screen (`*opened`), which
// is then let finish what showing it queued.
static double TimeToWindow(ProbeSession *session, int button, const wchar_t *caption, HWND *opened)
{
    double start = NowUs();
    ClickItem(session->main, button);
    double elapsed = TimeToDialog(session->uiThread, start, caption, opened);
    // Settling comes after the time is taken and only when there is a window to settle; a negative
    // time passes through unchanged.
    if (elapsed >= 0)
        Settle(*opened);
    return elapsed;
}

// 在线烧写 to the identity dialog on screen, its fields filled from the
// EEPROM (an EEPROM as shipped, or burned with what it showed: FFFF).
static double TimeIdentityOpening(ProbeSession *session)
{
    double elapsed = TimeToWindow(session, IDC_IDENTITY, L"在线烧写", &session->identity);
    if (elapsed < 0)
        return elapsed;
    if (session->fillsFields && probe_test::ItemTextUtf8(session->identity, IDC_ID_VID) != "FFFF")
        return FailTime("the identity dialog did not show the EEPROM's image");
    return elapsed;
}

bool OpenIdentityDialog(ProbeSession *session) { return TimeIdentityOpening(session) >= 0; }

bool CloseIdentityDialog(ProbeSession *session)
{
    HWND identity = session->identity;
    ClickItem(identity, IDC_ID_EXIT);
    session->identity = nullptr;
    // Besides the window being gone, the main window's button must be enabled again, or the next
    // opening would click a disabled button.
    if (!WaitQuietly([&] {
            return !IsWindow(identity) && IsWindowEnabled(GetDlgItem(session->main, IDC_IDENTITY));
        }))
        return Fail("the identity dialog did not close");
    Settle(session->main);
    return true;
}

double UiOpenIdentity(ProbeSession *session)
{
    double elapsed = TimeIdentityOpening(session);
    // The time was taken before the closing, so closing adds nothing to it, but a failed closing
    // discards the sample.
    if (elapsed < 0 || !CloseIdentityDialog(session))
        return -1;
    return elapsed;
}

double UiBurn(ProbeSession *session)
{
    double start = NowUs();
    ClickItem(session->identity, IDC_ID_BURN);
    // TimeToBox answers the box and waits for the dialog to work again, so burns can follow one
    // another without reopening it.
    return TimeToBox(session->uiThread, start, session->identity, u8"写EEPROM完成");
}

double UiSpiTest(ProbeSession *session)
{
    double elapsed = TimeToWindow(session, IDC_SPI_TEST, L"SPI测试", &session->flash);
    if (elapsed < 0)
        return elapsed;
    // CloseFlashDialog waits only for its window to go, so the button is waited for here before
    // the next round clicks it.
    if (!CloseFlashDialog(session) ||
        !WaitQuietly([&] { return IsWindowEnabled(GetDlgItem(session->main, IDC_SPI_TEST)) != FALSE; }))
        return FailTime("the flash dialog did not give SPI测试 back");
    return elapsed;
}

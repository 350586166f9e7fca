/*
 * Runs a minimal dialog program in its own process and times its answers to posted clicks, in
 * microseconds. StartBare must succeed first, as it records the window and thread that the two
 * measurements watch; EndBare closes the program and checks its exit code.
 */
#include "bench/bare_side.h"

#include <stdio.h>

#include "bench/bare_dialog.h"
#include "bench/clock.h"
#include "bench/remote_ui.h"

bool StartBare(BareSession *session, const std::string &binDir, const std::string &workDir)
{
    if (!StartChild(&session->child, binDir + "\\BAREDLG.EXE", workDir))
        return Fail("cannot start BAREDLG.EXE");
    DWORD processId = session->child.info.dwProcessId;
    if (!WaitQuietly([&] { return (session->main = VisibleDialogOf(processId)) != nullptr; }))
        return Fail("BAREDLG.EXE showed no window");
    session->uiThread = GetWindowThreadProcessId(session->main, nullptr);
    // Start-up work still running would otherwise count towards the first measurement.
    Settle(session->main);
    return true;
}

bool EndBare(BareSession *session)
{
    PostMessageW(session->main, WM_COMMAND, IDCANCEL, 0);
    long code = EndChild(&session->child, kWaitMs);
    if (code != 1) {
        fprintf(stderr, "bench: BAREDLG.EXE ended with %ld, not 1\n", code);
        return false;
    }
    return true;
}

double BareBox(BareSession *session)
{
    double start = NowUs();
    ClickItem(session->main, IDC_BARE_BOX);
    return TimeToBox(session->uiThread, start, session->main, u8"操作完成");
}

double BareDialog(BareSession *session)
{
    HWND second = nullptr;
    double start = NowUs();
    ClickItem(session->main, IDC_BARE_DIALOG);
    double elapsed = TimeToDialog(session->uiThread, start, L"BARE2", &second);
    if (elapsed < 0)
        return elapsed;
    // The time is already taken, so waiting for the second dialog and closing it adds nothing to
    // the result.
    Settle(second);
    PostMessageW(second, WM_COMMAND, IDCANCEL, 0);
    if (!WaitQuietly([&] { return !IsWindow(second); }))
        return FailTime("BAREDLG's second dialog did not close");
    // The next click must find the main window idle again.
    Settle(session->main);
    return elapsed;
}

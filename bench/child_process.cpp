/*
 * Starts and ends a program in another process, and finds and works its windows from outside. The
 * searches look once and return null when nothing matches, so callers repeat them while a window
 * is still to appear. Clicks are posted, and Settle then waits for the receiving thread.
 */
#include "bench/child_process.h"

#include <psapi.h>

#include "process_start.h"
#include "win_text.h"

bool StartChild(ChildProcess *child, const std::string &exe, const std::string &folder)
{
    probe_test::ProgramStart how;
    how.folder = folder;
    return probe_test::StartProgram(exe, how, &child->info);
}

// The destructor calls this again after an explicit EndChild, so EndProgram has to accept an info
// it has already finished with.
long EndChild(ChildProcess *child, DWORD ms) { return probe_test::EndProgram(&child->info, ms); }

struct DialogSearch {
    DWORD processId;
    HWND found;
};

static BOOL CALLBACK FindProcessDialog(HWND window, LPARAM param)
{
    DialogSearch *search = (DialogSearch *)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) &&
        probe_test::ClassName(window) == "#32770") {
        search->found = window;
        // FALSE stops EnumWindows, which keeps the first match.
        return FALSE;
    }
    return TRUE;
}

HWND VisibleDialogOf(DWORD processId)
{
    DialogSearch search = {processId, nullptr};
    EnumWindows(FindProcessDialog, (LPARAM)&search);
    return search.found;
}

HWND WindowTitled(DWORD threadId, const wchar_t *caption)
{
    for (HWND window : probe_test::ThreadWindows(threadId)) {
        wchar_t text[64] = L"";
        // The caption the system keeps: a dialog's title is set at creation.
        GetWindowTextW(window, text, 64);
        if (lstrcmpW(text, caption) == 0 && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

HWND VisibleBox(DWORD threadId)
{
    for (HWND window : probe_test::ThreadWindows(threadId))
        if (IsWindowVisible(window) && probe_test::IsMessageBox(window))
            return window;
    return nullptr;
}

double PeakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return (double)counters.PeakWorkingSetSize;
}

void ClickItem(HWND dialog, int id)
{
    // Sent instead of posted, the click would not return until the box or dialog it opens had
    // closed.
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void Settle(HWND window)
{
    DWORD_PTR result = 0;
    // WM_NULL does nothing itself; the answer shows that the thread is taking messages again.
    // After 10 seconds the wait ends without telling the caller.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
}

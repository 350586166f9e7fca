// A program started by the driver in a process of its own under the same
// Wine, and the windows of that process as seen from outside.
#ifndef PROBE573_BENCH_CHILD_PROCESS_H
#define PROBE573_BENCH_CHILD_PROCESS_H

#include <windows.h>

#include <string>

// Waits for the child to end and returns its exit code (-1 on time-out,
// after which it is killed). Closes the handles either way.
struct ChildProcess;
long EndChild(ChildProcess *child, DWORD ms);

struct ChildProcess {
    PROCESS_INFORMATION info = {};
    // A run that went wrong leaves no program behind.
    ~ChildProcess() { EndChild(this, 0); }
};

// Starts `exe` in `folder`; it inherits this process's environment.
bool StartChild(ChildProcess *child, const std::string &exe, const std::string &folder);

// The first visible top-level dialog (#32770) of a process, or null.
HWND VisibleDialogOf(DWORD processId);
// A visible top-level window of the thread with this caption, or null.
HWND WindowTitled(DWORD threadId, const wchar_t *caption);
// A visible message box of the thread, or null.
HWND VisibleBox(DWORD threadId);

// The process's peak working set in bytes (0 when it cannot be read).
double PeakWorkingSet(HANDLE process);

// BM_CLICK posted to a control, as a mouse click arrives.
void ClickItem(HWND dialog, int id);
// Returns once the window's thread has handled what was posted to it before.
void Settle(HWND window);

#endif

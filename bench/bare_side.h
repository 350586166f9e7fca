// The floor under every command of a dialog program under this Wine:
// BAREDLG.EXE showing a plain box or opening a second dialog, worked and
// timed from outside exactly as PROBE573.EXE is.
#ifndef PROBE573_BENCH_BARE_SIDE_H
#define PROBE573_BENCH_BARE_SIDE_H

#include <windows.h>

#include <string>

#include "bench/child_process.h"

struct BareSession {
    ChildProcess child;
    DWORD uiThread = 0;
    HWND main = nullptr;
};

bool StartBare(BareSession *session, const std::string &binDir, const std::string &workDir);
bool EndBare(BareSession *session);
// Click to the plain box; click to the second dialog on screen (then closed).
double BareBox(BareSession *session);
double BareDialog(BareSession *session);

#endif

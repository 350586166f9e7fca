/*
 * Waits on another program's windows by polling and measures how long they take to appear.
 * TimeToBox and TimeToDialog count from a start the caller took before giving the command, and
 * return -1 after a line on stderr when the wait fails.
 */
#include "bench/remote_ui.h"

#include <stdio.h>

#include <string>

#include "bench/child_process.h"
#include "bench/clock.h"
#include "win_text.h"

const double kCommandPollUs = 200;
const DWORD kWaitMs = 30000;

bool Fail(const char *what)
{
    fprintf(stderr, "bench: %s\n", what);
    return false;
}

double FailTime(const char *what)
{
    Fail(what);
    return -1;
}

bool WaitQuietly(const std::function<bool()> &done)
{
    return PollUntil(done, 2000, kWaitMs);
}

double TimeToBox(DWORD threadId, double start, HWND owner, const char *expectedUtf8)
{
    HWND box = nullptr;
    if (!PollUntil([&] { return (box = VisibleBox(threadId)) != nullptr; }, kCommandPollUs,
                   kWaitMs))
        return FailTime("no message box came");
    // Taken before the text is read and the box dismissed, so neither counts. The text is judged
    // only after closing, so a wrong message does not leave the box blocking its owner.
    double elapsed = NowUs() - start;
    std::string text = probe_test::ItemTextUtf8(box, 0xFFFF);
    probe_test::PressOk(box);
    if (!WaitQuietly([&] { return !IsWindow(box) && IsWindowEnabled(owner); }))
        return FailTime("the message box did not close");
    Settle(owner);
    if (text != expectedUtf8) {
        fprintf(stderr, "bench: the box said \"%s\", not \"%s\"\n", text.c_str(), expectedUtf8);
        return -1;
    }
    return elapsed;
}

double TimeToDialog(DWORD threadId, double start, const wchar_t *caption, HWND *dialog)
{
    if (!PollUntil([&] { return (*dialog = WindowTitled(threadId, caption)) != nullptr; },
                   kCommandPollUs, kWaitMs))
        return FailTime("the dialog did not open");
    return NowUs() - start;
}

// Timing a command of a program in another process: from the click to the
// box or dialog it shows.
#ifndef PROBE573_BENCH_REMOTE_UI_H
#define PROBE573_BENCH_REMOTE_UI_H

#include <windows.h>

#include <functional>

// A command takes milliseconds. Asking the wineserver about the program's
// windows every 200 us times it closely enough and loads the server little
// (a spacing from 50 to 2000 us gives the same medians).
extern const double kCommandPollUs;
extern const DWORD kWaitMs;

// A line on stderr; false, or -1 as a time.
bool Fail(const char *what);
double FailTime(const char *what);

// Waits for what is not timed, spinning between looks as the timed waits
// do: with the driver asleep there, the processor idled between commands
// and the next one measured slower, more so on some sides than on others.
bool WaitQuietly(const std::function<bool()> &done);

// From `start` to the first visible message box of the thread; checks its
// text (UTF-8), presses OK and waits until `owner` works again. -1 after a
// line on stderr.
double TimeToBox(DWORD threadId, double start, HWND owner, const char *expectedUtf8);
// From `start` to a visible window of the thread captioned `caption`, which
// is stored in `*dialog`.
double TimeToDialog(DWORD threadId, double start, const wchar_t *caption, HWND *dialog);

#endif

#include "core/deadline.h"

static LONGLONG CounterNow(void)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

static LONGLONG CounterFrequency(void)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// One sleep of at least `ms`. The test build PROBE_COARSE_SLEEP rounds every
// sleep up to whole 16 ms, as a system at the default timer rate does.
static void SleepFor(DWORD ms)
{
#ifdef PROBE_COARSE_SLEEP
    ms = ms < 16 ? 16 : (ms + 15) / 16 * 16;
#endif
    Sleep(ms);
}

Deadline DeadlineAfter(DWORD ms)
{
    return CounterNow() + (LONGLONG)ms * CounterFrequency() / 1000;
}

Deadline DeadlineAfterUs(DWORD us)
{
    return CounterNow() + (LONGLONG)us * CounterFrequency() / 1000000;
}

bool DeadlinePassed(Deadline deadline)
{
    return CounterNow() >= deadline;
}

DWORD MsUntil(Deadline deadline)
{
    LONGLONG left = deadline - CounterNow();
    if (left <= 0)
        return 0;
    LONGLONG frequency = CounterFrequency();
    return (DWORD)((left * 1000 + frequency - 1) / frequency);
}

void PauseFor(DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    for (DWORD left = MsUntil(deadline); left > 0; left = MsUntil(deadline))
        SleepFor(left);
}

// Waits measured on the monotonic clock. A Sleep lasts at least a timer
// tick (about 15.6 ms at Windows' default rate), so a time-out is never a
// count of sleeps: every wait runs to a deadline, or waits on an event.
#ifndef PROBE573_CORE_DEADLINE_H
#define PROBE573_CORE_DEADLINE_H

#include <windows.h>

// A moment on the performance counter, in its own ticks.
typedef LONGLONG Deadline;

Deadline DeadlineAfter(DWORD ms);
// Whole milliseconds left until `deadline`, rounded up; 0 once it has passed.
DWORD MsUntil(Deadline deadline);
// `us` microseconds ahead, for waits far shorter than a sleep, and whether
// a deadline has passed.
Deadline DeadlineAfterUs(DWORD us);
bool DeadlinePassed(Deadline deadline);

// Sleeps until `ms` milliseconds have passed, however long each sleep lasts.
void PauseFor(DWORD ms);

#endif

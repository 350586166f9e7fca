// InterruptRoutine, the count it keeps, and how it tells the program's
// front end that the count has changed.
#ifndef PROBE573_FEATURES_INTERRUPT_ROUTINE_H
#define PROBE573_FEATURES_INTERRUPT_ROUTINE_H

#include <windows.h>

#include <atomic>

// Interrupts since the program started. The routine increments it on the
// library's thread while the front end reads it, so every access must be
// atomic: std::atomic makes that a property of the type (no plain read can
// slip in), is lock-free for 32 bits, and needs no start-up call.
extern std::atomic<LONG> g_interruptCount;

// The count as the front end shows it.
LONG InterruptCount(void);
// True while a routine has counted an interrupt and not yet released GP0:
// a pulse then would be wiped out by the release.
bool InterruptInService(void);

// Called by the routine after each release, on the library's thread: it may
// post a message or set an event, never touch a window or wait.
typedef void (*InterruptNotification)(void);
// Set by the front end at its start, before a chip can be opened (the main
// window posts WM_INT_COUNT to itself, qz573 sets the event it waits on).
// Null, as at start: the count alone tells.
void SetInterruptNotification(InterruptNotification notification);

// Registered with the library at Open, once the I/O base is known.
VOID WINAPI InterruptRoutine(VOID);

#endif

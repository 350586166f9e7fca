// The interrupt path, one module for both programs: InterruptRoutine and
// the count it keeps, the GP0 control register's one read-modify-write,
// and the one wait "until the last interrupt is over, then pulse" that
// 测试中断, qz573 interrupt and selftest all use. Nothing here touches GP0
// for a chip whose I/O base is unknown: the register's port would be an
// absolute system port then.
#ifndef PROBE573_CORE_INTERRUPT_H
#define PROBE573_CORE_INTERRUPT_H

#include <windows.h>

#include "core/chip.h"

// The GP0 control register: the byte at the I/O base + 0xF1. Bit 7 is the
// level of output pin GP0 (1 high); the other bits are kept as read.
#define GP0_CONTROL_OFFSET 0xF1
#define GP0_HIGH 0x80

// Interrupts since the program started, of every chip.
LONG InterruptCount(void);

// Called by the routine after each interrupt counted, on the library's
// thread: it may post a message, never touch a window or wait. Set by the
// window program at its start (the main window posts WM_INT_COUNT).
typedef void (*InterruptNotification)(void);
void SetInterruptNotification(InterruptNotification notification);

// Registers the chip's interrupt routine with the library: each chip has
// its own (the library's routine takes no argument), which counts the
// chip's interrupts and drives the chip's GP0 high after each one. So the
// chips a run opens are served each on its own. Nothing is registered, and
// false returned, when the chip's I/O base is unknown; false too when the
// library refuses the routine.
bool ArmInterrupts(const Chip &chip);

// The one read-modify-write of the register: read, bit 7 set (GP0 high) or
// cleared, written back with bits 0 to 6 as just read. One runs at a time:
// this waits for the routine's, and the routine never waits for one. False
// when the I/O base is unknown (nothing is touched) or a call failed (a
// failed read leaves the byte as it was, and the write uses it all the same).
bool SetGp0Level(const Chip &chip, bool high);
// True when the register reads back with GP0 high (the byte is not touched).
bool Gp0ReadsHigh(const Chip &chip);

// How long a pulse's interrupt may take to arrive and its routine to drive
// GP0 high again.
#define INTERRUPT_WAIT_MS 1000

// 测试中断's pulse and every other: once the last interrupt is over (or
// INTERRUPT_WAIT_MS have passed), GP0 high, then low; with INT# wired to
// GP0 the low level raises the interrupt. False when the I/O base is
// unknown or a register access failed.
bool PulseAfterLastInterrupt(const Chip &chip);

// What a count of pulses brought.
struct PulseCount {
    LONG arrived;         // the interrupts that arrived, of the pulses made
    ULONG pulsed;         // the pulses made; fewer than asked when one brought none in time
    bool registerFailed;  // a read or write of the GP0 register failed meanwhile, the routine's included
    // The last pulse's interrupt had not arrived in INTERRUPT_WAIT_MS,
    // although the pulses before brought theirs: INT# is wired, and the
    // interrupt is late, still on its way (the library's interrupt thread
    // not yet run, on a machine under heavy load), not lost.
    bool lastLate;
};

// `pulses` pulses, each waiting for the interrupt it brings; a pulse that
// brings none in INTERRUPT_WAIT_MS ends the run (the wiring is missing, or
// the interrupt is late). Counts only what the pulses bring: an interrupt
// pending at the start is served first, and further interrupts that should
// not come are waited for a moment at the end (the run ends at a register's
// failure, not blamed on the wiring).
PulseCount CountPulseInterrupts(const Chip &chip, ULONG pulses);

#endif

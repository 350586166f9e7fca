// The interrupt test: the GP0 pulse, the routine the library calls, the count.
#ifndef PROBE573_FEATURES_INTERRUPT_H
#define PROBE573_FEATURES_INTERRUPT_H

#include <windows.h>

#include <atomic>

// The GP0 control register: the byte at the I/O base + 0xF1. Bit 7 is the
// level of output pin GP0 (1 high); the other bits are kept as read.
#define GP0_CONTROL_OFFSET 0xF1
#define GP0_HIGH 0x80

// Interrupts since the program started. The routine increments it on the
// library's thread while the UI thread reads it, so every access must be
// atomic: std::atomic makes that a property of the type (no plain read can
// slip in), is lock-free for 32 bits, and needs no start-up call.
extern std::atomic<LONG> g_interruptCount;

// Working copy of the GP0 control register: every read of the register
// lands here and every write takes its value from here. Shared by the test
// button and the routine; touched only with the GP0 lock held.
extern UCHAR g_gp0Byte;

// The count as shown in the main window.
LONG InterruptCount(void);

void DoInterruptTest(HWND dialog);
VOID WINAPI InterruptRoutine(VOID);

#endif

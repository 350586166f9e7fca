// The GP0 control register as the button and the routine change it: one
// read-modify-write at a time, through g_gp0Byte.
#ifndef PROBE573_FEATURES_GP0_REGISTER_H
#define PROBE573_FEATURES_GP0_REGISTER_H

#include <windows.h>

#include <mutex>

// The GP0 control register: the byte at the I/O base + 0xF1. Bit 7 is the
// level of output pin GP0 (1 high); the other bits are kept as read.
#define GP0_CONTROL_OFFSET 0xF1
#define GP0_HIGH 0x80

// Working copy of the GP0 control register: every read of the register
// lands here and every write takes its value from here. Shared by the test
// button and the routine; touched only with the GP0 lock held.
extern UCHAR g_gp0Byte;

// Held around each whole read-modify-write sequence. Recursive, so that a
// library which calls the routine from inside the write that pulled INT#
// low, on the caller's own thread, does not deadlock the button.
extern std::recursive_mutex g_gp0Lock;

// The one read-modify-write of the register, under the lock: read into
// g_gp0Byte, bit 7 set (GP0 high) or cleared, written back with bits 0 to 6
// as just read. The results are not examined: a write uses whatever
// g_gp0Byte then holds.
void SetGp0Level(bool high);

// GP0 high, then low, both under one hold of the lock: with INT# wired to
// GP0 the low level raises the interrupt.
void PulseGp0(void);
// What both programs say of the wiring a pulse needs to raise the interrupt.
#define TEXT_INT_WIRING "请确保INT#与A15连接,否则将不会产生中断"

#endif

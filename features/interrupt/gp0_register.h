// The GP0 control register as the button and the routine change it, each
// with its own read-modify-write, through g_gp0Byte.
#ifndef PROBE573_FEATURES_GP0_REGISTER_H
#define PROBE573_FEATURES_GP0_REGISTER_H

#include <windows.h>

// The GP0 control register: the byte at the I/O base + 0xF1. Bit 7 is the
// level of output pin GP0 (1 high); the other bits are kept as read.
#define GP0_CONTROL_OFFSET 0xF1
#define GP0_HIGH 0x80

// Working copy of the GP0 control register: every read of the register
// lands here and every write takes its value from here. Shared by the test
// button and the routine, which may run at the same time; kept consistent
// by a lock around the byte alone. No lock of the program is ever held
// across a library call: the library may call the routine from inside a
// lock its own calls take, and a routine waiting for the button's lock
// would then wait for the button, itself waiting in a library call.
extern UCHAR g_gp0Byte;

// The one read-modify-write of the register: read, bit 7 set (GP0 high) or
// cleared, written back with bits 0 to 6 as just read. The results are not
// examined: a read that fails leaves the byte as it was, and the write
// uses it all the same.
void SetGp0Level(bool high);

// GP0 high, then low: with INT# wired to GP0 the low level raises the
// interrupt.
void PulseGp0(void);

// True when the register reads back with GP0 high (the byte is not touched).
bool Gp0ReadsHigh(void);

// What both programs say of the wiring a pulse needs to raise the interrupt.
#define TEXT_INT_WIRING "请确保INT#与A15连接,否则将不会产生中断"

#endif

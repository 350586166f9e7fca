// The GP0 control register as the button and the routine change it: one
// read-modify-write at a time, through g_gp0Byte.
#ifndef PROBE573_FEATURES_GP0_REGISTER_H
#define PROBE573_FEATURES_GP0_REGISTER_H

#include <mutex>

// Held around each whole read-modify-write sequence. Recursive, so that a
// library which calls the routine from inside the write that pulled INT#
// low, on the caller's own thread, does not deadlock the button.
extern std::recursive_mutex g_gp0Lock;

// The register into g_gp0Byte, and g_gp0Byte into the register. The
// results are not examined: a write uses whatever g_gp0Byte then holds.
void ReadGp0Register(void);
void WriteGp0Register(void);

// GP0 high, then low, under the lock, each write keeping bits 0 to 6 as
// just read: with INT# wired to GP0 the low level raises the interrupt.
void PulseGp0(void);

#endif

// The interrupt test's button; the routine, its count and GP0 are the
// shared interrupt module's (core/interrupt.h).
#ifndef PROBE573_FEATURES_INTERRUPT_H
#define PROBE573_FEATURES_INTERRUPT_H

#include <windows.h>

// IDC_INT_TEST (past the guard): the wiring box, then one GP0 pulse.
void DoInterruptTest(HWND dialog);

#endif

// The interrupt test's button; the routine and its count are in
// interrupt_routine.h, the GP0 pulse in gp0_register.h.
#ifndef PROBE573_FEATURES_INTERRUPT_H
#define PROBE573_FEATURES_INTERRUPT_H

#include <windows.h>

#include "features/interrupt/interrupt_routine.h"

// IDC_INT_TEST (past the guard): the wiring box, then one GP0 pulse.
void DoInterruptTest(HWND dialog);

#endif

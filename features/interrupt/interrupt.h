// The interrupt test: the GP0 pulse, the routine the library calls, the count.
#ifndef PROBE573_FEATURES_INTERRUPT_H
#define PROBE573_FEATURES_INTERRUPT_H

#include <windows.h>

// Interrupts since the program started; incremented only by the routine.
LONG InterruptCount(void);

void DoInterruptTest(HWND dialog);
VOID WINAPI InterruptRoutine(VOID);

#endif

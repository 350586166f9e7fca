// Placeholder until the interrupt test is built: the routine counts nothing.
#include "features/interrupt/interrupt.h"

LONG InterruptCount(void) { return 0; }
void DoInterruptTest(HWND) {}
VOID WINAPI InterruptRoutine(VOID) {}

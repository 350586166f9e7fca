// Placeholder until the register panels are built: the buttons dispatch here
// and nothing happens.
#include "features/registers/registers.h"

void DoIoPortAccess(HWND) {}
int IsAddressAligned(ULONG, int) { return 1; }
void DoConfigAccess(HWND) {}
